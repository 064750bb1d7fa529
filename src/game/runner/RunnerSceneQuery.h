#pragma once
// RunnerSceneQuery: the few scene look-ups the runner components share (the physics world, the main camera
// node, the sound player), kept in one place so each component stays about its own behaviour.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Node;
class PhysicsWorld;
class Scene;
}  // namespace engine

class RunnerSceneQuery {
 public:
  /// The scene's physics world, or nullptr when nothing physical exists yet.
  static engine::PhysicsWorld* Physics(engine::Scene& scene);
  /// The main camera node: the scene root's published camera when there is one, else the node tagged
  /// "MainCamera", else the node named "Main Camera"; nullptr when none exists.
  static engine::Node* MainCamera(engine::Scene& scene);
  /// Plays a sound effect on the game's audio player (nothing when the scene has none).
  static void PlayAudio(std::string_view name);
  /// Plays a music on the game's audio player (nothing when the scene has none).
  static void PlayMusic(std::string_view name);
};
