#pragma once
// ParticleBurst: a short puff of small coloured pieces (landing dust, hits, confetti). Emit() throws `count`
// pieces from the node's position in a cone around its up axis; they fly, fall with `gravity` and shrink
// over `lifetime`. Simulated on scaled time in the per-frame hook; the randomness is a stream seeded from
// `seed`, so a run replays exactly.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class ParticleBurst : public Behaviour {
 public:
  struct Particle {
    Vec3 position{0, 0, 0};  // world, metres
    Vec3 velocity{0, 0, 0};  // metres per second
    float age = 0.0f;        // seconds
    float size = 0.1f;       // metres
    Color color{1, 1, 1, 1};
  };

  ParticleBurst();
  ~ParticleBurst() override;

  int count = 16;
  /// Start speed in metres per second (each piece 60..100 % of it).
  float speed = 4.0f;
  /// Cone half angle in degrees around the node's up.
  float spread = 60.0f;
  float lifetime = 0.8f;
  float size = 0.18f;
  float gravity = 9.8f;
  Color color{1, 1, 1, 1};
  /// When set, each piece takes one of these instead of `color`.
  std::vector<Vec3> palette;
  bool emitOnEnable = false;
  int seed = 1;

  void Emit();
  void Emit(int pieces);
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Advances the pieces by `dt` seconds (the per-frame hook calls it with the scaled frame time).
  void Simulate(float dt);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  Rng rng_;
};

}  // namespace engine
