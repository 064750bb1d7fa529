/*
 * Turns console text into calls on the runner, the input system and the scene, and answers with a
 * line to print. Arguments are split into words and checked before anything is changed, so a
 * command that throws leaves the held stick, the keys and autoplay as they were. Stick and
 * Autoplay set state on the runner class as a whole, while Jump needs the current runner from
 * GameModel. Camera only reads poses.
 */
#include "game/runner/RunnerConsole.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RunnerSceneQuery.h"

namespace {

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number: "0.5x" stops early at the x and is refused. from_chars also
// accepts "nan" and "inf", hence the isfinite test, without which a NaN would slip past both range
// comparisons below.
float Axis(const std::string& word, const char* name) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw std::invalid_argument(fmt::format("stick: {} is not a number: \"{}\"", name, word));
  if (value < -1.0f || value > 1.0f)
    throw std::invalid_argument(fmt::format("stick: {} must lie in -1..1, got {}", name, word));
  return value;
}

struct KeyName {
  const char* name;
  engine::Key key;
};
// The size must match the number of entries: a larger one would leave entries with a null name,
// which Key passes to Lower as a string.
constexpr std::array<KeyName, 14> kKeys{{{"W", engine::Key::W},
                                         {"A", engine::Key::A},
                                         {"S", engine::Key::S},
                                         {"D", engine::Key::D},
                                         {"Up", engine::Key::Up},
                                         {"Down", engine::Key::Down},
                                         {"Left", engine::Key::Left},
                                         {"Right", engine::Key::Right},
                                         {"Space", engine::Key::Space},
                                         {"Escape", engine::Key::Escape},
                                         {"Return", engine::Key::Return},
                                         {"F11", engine::Key::F11},
                                         {"Tab", engine::Key::Tab},
                                         {"Backspace", engine::Key::Backspace}}};

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes, so
  // the cast comes first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Vec(const engine::Vec3& v) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace

std::string RunnerConsole::Stick(std::string_view args) {
  const auto w = Words(args);
  if (w.size() == 1 && Lower(w[0]) == "off") {
    GameRoleContorll::HoldStick(std::nullopt);
    return "stick: released";
  }
  if (w.size() != 2) throw std::invalid_argument("stick: expected H V (each -1..1) or off");
  // Both axes are parsed before HoldStick is called, so a bad V does not leave a half-applied
  // stick.
  const float h = Axis(w[0], "H");
  const float v = Axis(w[1], "V");
  GameRoleContorll::HoldStick(engine::Vec2(h, v));
  return fmt::format("stick: {:.2f} {:.2f}", h, v);
}

std::string RunnerConsole::Jump() {
  GameRoleContorll* player = GameModel::Ins().GameRoleControl.Get();
  if (!player) return "jump: no runner in play";
  // The request is passed on in either case; RoleControl only decides which reply is printed.
  player->WantJump();
  return GameModel::Ins().RoleControl ? "jump: requested" : "jump: ignored (the runner cannot move now)";
}

std::string RunnerConsole::Key(std::string_view args) {
  const auto w = Words(args);
  if (w.size() != 2) throw std::invalid_argument("key: expected NAME down|up");
  const std::string state = Lower(w[1]);
  if (state != "down" && state != "up")
    throw std::invalid_argument("key: expected down or up, got \"" + w[1] + "\"");
  for (const KeyName& k : kKeys) {
    // Names match in any case, and the reply uses the table's spelling: "SPACE Down" answers "key:
    // Space down".
    if (Lower(k.name) == Lower(w[0])) {
      engine::Input::InjectKey(k.key, state == "down");
      return fmt::format("key: {} {}", k.name, state);
    }
  }
  // Reached only when no name matched; the list is built from the table, so the message keeps up
  // with new keys.
  std::string names;
  for (const KeyName& k : kKeys) names += std::string(names.empty() ? "" : " ") + k.name;
  throw std::invalid_argument("key: unknown key \"" + w[0] + "\" (keys: " + names + ")");
}

std::string RunnerConsole::Autoplay(std::string_view args) {
  const auto w = Words(args);
  if (w.size() != 1 || (Lower(w[0]) != "on" && Lower(w[0]) != "off"))
    throw std::invalid_argument("autoplay: expected on or off");
  const bool on = Lower(w[0]) == "on";
  GameRoleContorll::SetAutoplay(on);
  return on ? "autoplay: on" : "autoplay: off";
}

std::string RunnerConsole::Camera(engine::Scene& scene) {
  engine::Node* cam = RunnerSceneQuery::MainCamera(scene);
  if (!cam) return "camera: none";
  const engine::Transform& t = cam->GetTransform();
  std::string out = "camera: position " + Vec(t.Position()) + " euler " + Vec(t.EulerAngles());
  // The pivot is optional: without one the reply is the camera line alone, otherwise a second line
  // follows after a line break.
  if (engine::Node* pivot = GameModel::Ins().CameraRotate.Get())
    out += "\npivot: position " + Vec(pivot->GetTransform().Position()) + " yaw " +
           fmt::format("{:.2f}", pivot->GetTransform().EulerAngles().y);
  return out;
}
