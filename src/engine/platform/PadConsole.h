#pragma once
// PadConsole: the text behind the automation console's `pad` command, which plays a game controller
// through Input's inject functions (so a scripted pad is seen, and recorded, as a real one is):
//   pad connect | disconnect          plug the pad in or pull it out
//   pad button NAME down|up           south east west north back start leftshoulder rightshoulder
//                                     leftstick rightstick dpadup dpaddown dpadleft dpadright
//   pad tap NAME                      down and up within the next frame
//   pad axis NAME VALUE               leftx lefty rightx righty (-1..1, y forward), lefttrigger righttrigger
//   (0..1) pad focus [PATH]                  the node the pad's focus is on, or "none"; with PATH, fail
//   unless it is
//                                     that node (its full path, or the path's last parts)
//   pad selectables                   what the d-pad can reach now, with screen rectangles
// Bad words throw std::invalid_argument naming what was expected.
#include <string>
#include <vector>

namespace engine {

class Scene;

class PadConsole {
 public:
  static std::string Run(Scene& scene, const std::vector<std::string>& args);
};

}  // namespace engine
