#pragma once
// RunnerConsole: the text behind the automation console's runner commands. Each takes the words after the
// command name as one string and returns the line to print; bad input throws std::invalid_argument.
//   stick H V | stick off     Stick(args)     hold the stick at (H, V), each in -1..1; "off" lets go
//   jump                      Jump()          one jump request for the next frame
//   key NAME down|up          Key(args)       a key event (W A S D Up Down Left Right Space Escape Return
//   ...) autoplay on|off           Autoplay(args)  the player's runner steers itself to the goal camera
//   Camera(scene)   pose of the main camera and of the follow pivot
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

class RunnerConsole {
 public:
  static std::string Stick(std::string_view args);
  static std::string Jump();
  static std::string Key(std::string_view args);
  static std::string Autoplay(std::string_view args);
  static std::string Camera(engine::Scene& scene);
};
