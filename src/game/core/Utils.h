#pragma once
// Utils: every window, level, runner and sound comes out of the resource store by path through these
// functions. No cache: each call asks the store again. A missing template is not guarded here: the
// template loader's error names the path and ends the caller's step.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Node.h"

class Utils {
 public:
  /// Instantiates `templatePath` as a child of `parent`, keeping the template's local pose.
  static engine::Node* InstantiateObj(std::string_view templatePath, engine::Node* parent);
  /// Like InstantiateObj, then local position and rotation zero, local scale one.
  static engine::Node* AddChild(std::string_view templatePath, engine::Node* parent);
  /// Instantiates the window template at `path` under `parent` and returns its component T (nullptr when
  /// the template carries none).
  template <class T>
  static T* LoadView(std::string_view path, engine::Node* parent) {
    engine::Node* node = InstantiateObj(path, parent);
    return node ? node->GetComponent<T>() : nullptr;
  }
  /// "Maps/" + id.
  static engine::Node* LoadMap(int id, engine::Node* parent);
  /// "Prefab/Roles/Role": the player's runner.
  static engine::Node* LoadRole(engine::Node* parent);
  /// "Prefab/Roles/Ai": a computer runner.
  static engine::Node* LoadAi(engine::Node* parent);
  /// The resource path of a clip: "Audios/Music/" + name or "Audios/Audio/" + name.
  static std::string AudioPath(std::string_view name, bool music);
  /// The clip at AudioPath(name, music); nullptr (logged) when it does not exist.
  static std::shared_ptr<const engine::AudioClip> LoadAudio(std::string_view name, bool music);
  /// For every child of `node`: deactivate it, then destroy it (gone at the end of the frame).
  static void ClearChild(engine::Node* node);
};
