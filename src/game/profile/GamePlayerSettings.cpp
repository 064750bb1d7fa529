/*
 * Stores the player's settings in the default key-value store and passes them on to the engine's
 * input, timing and tween modules. Each read goes back to the store, so no setting is cached here.
 * Key bindings are the exception: while the game runs they live in engine::Input, and the store
 * holds only a text copy that EncodeKeys writes after a change and DecodeKeys reads back. Apply
 * must run before the stored values have any effect on the engine.
 */
#include "game/profile/GamePlayerSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweens.h"

namespace {

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

// Empty pieces are dropped, so "W,,Up" gives "W" and "Up", and empty text gives an empty list. The
// pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(sep, start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Guards both RebindKey and DecodeKeys, so neither binds keys to an action that the controls page
// does not list.
bool Rebindable(std::string_view action) {
  for (const auto& a : GamePlayerSettings::RebindableActions())
    if (a.name == action) return true;
  return false;
}

}  // namespace

const std::vector<GamePlayerSettings::Action>& GamePlayerSettings::RebindableActions() {
  static const std::vector<Action> actions{
      {"MoveForward", "前进"}, {"MoveBack", "后退"},     {"MoveLeft", "左移"},      {"MoveRight", "右移"},
      {"Jump", "跳跃"},        {"TurnLeft", "视角左转"}, {"TurnRight", "视角右转"}, {"Cancel", "返回"},
  };
  return actions;
}

// An action outside the list is a caller's error and throws, while a refused key is an ordinary
// result. Both refusals return before any binding or stored text is touched.
GamePlayerSettings::Rebind GamePlayerSettings::RebindKey(std::string_view action, engine::Key key,
                                                         std::string* holder) {
  if (!Rebindable(action))
    throw std::invalid_argument("controls: no action \"" + std::string(action) + "\" to rebind");
  if (key == engine::Key::F11) return Rebind::Reserved;
  for (const auto& other : RebindableActions()) {
    // The action's own keys are no conflict; choosing one of them again is allowed.
    if (other.name == action) continue;
    const auto& keys = engine::Input::BoundKeys(other.name);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      if (holder) *holder = std::string(other.name);
      return Rebind::Conflict;
    }
  }
  std::vector<engine::Key> keys = engine::Input::BoundKeys(action);
  // The new key becomes the first; one already among the action's own keys just moves up.
  std::erase(keys, key);
  // The old first key is overwritten, not pushed down: W,Up with T becomes T,Up. With Up, the
  // erase above leaves W, which is then overwritten, so only Up remains.
  if (keys.empty())
    keys.push_back(key);
  else
    keys.front() = key;
  std::erase(keys, engine::Key::Count);
  // Replacing the first key may leave the old second key equal to the new first one: keep each once.
  std::vector<engine::Key> unique;
  for (engine::Key k : keys)
    if (std::find(unique.begin(), unique.end(), k) == unique.end()) unique.push_back(k);
  engine::Input::BindKeys(action, unique);
  // Encoded after BindKeys because EncodeKeys reads the live bindings, not `keys`.
  Store().SetString(Key::ControlKeys, EncodeKeys());
  return Rebind::Bound;
}

// The defaults are written out as text and the store entry is not removed, so the next Apply goes
// through DecodeKeys.
void GamePlayerSettings::ResetKeys() {
  engine::Input::ResetBindings();
  Store().SetString(Key::ControlKeys, EncodeKeys());
}

std::string GamePlayerSettings::KeysText(std::string_view action) {
  std::string out;
  for (engine::Key k : engine::Input::BoundKeys(action)) {
    if (!out.empty()) out += " / ";
    out += engine::Input::KeyName(k);
  }
  return out.empty() ? "-" : out;
}

std::string GamePlayerSettings::EncodeKeys() {
  std::string out;
  for (const auto& a : RebindableActions()) {
    if (!out.empty()) out += ';';
    out.append(a.name).append("=");
    const auto& keys = engine::Input::BoundKeys(a.name);
    for (size_t i = 0; i < keys.size(); ++i) out.append(i ? "," : "").append(engine::Input::KeyName(keys[i]));
  }
  return out;
}

// Resetting first is what lets actions absent from the text keep their defaults, and it also
// discards bindings made earlier in the session.
void GamePlayerSettings::DecodeKeys(std::string_view text) {
  engine::Input::ResetBindings();
  for (std::string_view entry : Split(text, ';')) {
    const size_t eq = entry.find('=');
    const std::string_view action = entry.substr(0, eq);
    // Without "=" `eq` is npos and `action` is the whole entry; the npos test must come before `eq
    // + 1` is used below, as that would wrap to 0.
    if (eq == std::string_view::npos || !Rebindable(action)) {
      engine::Log::Error("save key {}: skipped \"{}\" (not ACTION=KEY,...)", Key::ControlKeys, entry);
      continue;
    }
    std::vector<engine::Key> keys;
    for (std::string_view name : Split(entry.substr(eq + 1), ',')) {
      engine::Key k;
      if (engine::Input::KeyFromName(name, k))
        keys.push_back(k);
      else
        engine::Log::Error("save key {}: unknown key \"{}\" for {}", Key::ControlKeys, name, action);
    }
    // An entry with no recognised key, such as "Jump=", leaves the action on its defaults instead
    // of unbinding it.
    if (!keys.empty()) engine::Input::BindKeys(action, keys);
  }
}

bool GamePlayerSettings::Fps30() {
  return Store().GetInt(Key::Fps30, 0) == 1;
}
void GamePlayerSettings::SetFps30(bool on) {
  Store().SetInt(Key::Fps30, on ? 1 : 0);
  // FrameRate() reads the setting back from the store, so the new value has to be saved first.
  engine::Time::SetTargetFrameRate(FrameRate());
}
bool GamePlayerSettings::ReducedMotion() {
  return Store().GetInt(Key::ReducedMotion, 0) == 1;
}
void GamePlayerSettings::SetReducedMotion(bool on) {
  Store().SetInt(Key::ReducedMotion, on ? 1 : 0);
  engine::Tweens::SetReducedMotion(on);
}
bool GamePlayerSettings::BestTimeGhost() {
  // Absent means on, hence the default of 1 and the test against 0, unlike the two settings above,
  // which need a stored 1.
  return Store().GetInt(Key::BestTimeGhost, 1) != 0;
}
void GamePlayerSettings::SetBestTimeGhost(bool on) {
  Store().SetInt(Key::BestTimeGhost, on ? 1 : 0);
}
int GamePlayerSettings::FrameRate() {
  return Fps30() ? 30 : 60;
}

void GamePlayerSettings::Apply() {
  // The best-time ghost has no engine state to set, so it is not pushed here.
  if (Store().HasKey(Key::ControlKeys))
    DecodeKeys(Store().GetString(Key::ControlKeys));
  else
    engine::Input::ResetBindings();
  engine::Time::SetTargetFrameRate(FrameRate());
  engine::Tweens::SetReducedMotion(ReducedMotion());
}
