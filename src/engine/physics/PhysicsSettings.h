#pragma once
// PhysicsSettings: the project's physics settings ("assets/Settings/Physics.json"): gravity, solver
// iterations, whether queries hit triggers by default, and the layer collision matrix. The layer names come
// from engine::Layers (TagsAndLayers.json); this file only says which layer pairs do not touch.
//
// File format:
//   { "gravity": [0, -9.81, 0], "solverIterations": 10, "queriesHitTriggers": true,
//     "defaultMaxDepenetrationVelocity": 10, "triggerOverlapTests": true,
//     "ignoreCollisions": [["Ai", "Ai"], ["Floor", "Fall"]] }
// Every key is optional; an unknown key or layer name is an error naming the file and the JSON path.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class PhysicsSettings {
 public:
  /// Metres per second squared.
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  /// Sequential impulse solver iterations per step (1..100).
  int solverIterations = 10;
  /// Whether ray casts and overlaps report trigger colliders when the caller does not say.
  bool queriesHitTriggers = true;
  /// Metres per second; the initial value of RigidBody::maxDepenetrationVelocity.
  float defaultMaxDepenetrationVelocity = 10.0f;
  /// Trigger pairs tested for overlap only (no contact manifold; exits at true separation) instead of read
  /// from Bullet's manifolds (see TriggerOverlaps).
  bool triggerOverlapTests = true;

  /// All layer pairs collide until told otherwise. Layer indices 0..31; out of range throws.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  /// Bit mask of the layers that `layer` collides with.
  uint32_t CollisionMask(int layer) const;

  /// Parses a settings file; throws std::runtime_error with the file name and JSON path of the problem.
  static PhysicsSettings LoadFile(const std::string& path);
  /// The settings new physics worlds start with (built-in defaults until SetProject).
  static const PhysicsSettings& Project();
  static void SetProject(const PhysicsSettings& settings);

 private:
  std::array<uint32_t, 32> matrix_ = MakeAllCollide();
  static std::array<uint32_t, 32> MakeAllCollide() {
    std::array<uint32_t, 32> m{};
    m.fill(0xFFFFFFFFu);
    return m;
  }
};

}  // namespace engine
