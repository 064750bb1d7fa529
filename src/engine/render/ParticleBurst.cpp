/*
 * Throws pieces out in a cone and moves them in world space until they reach their lifetime.
 * Emit() appends to the live list, Simulate() ages, moves and drops its entries, and Update()
 * drives that with the frame time. Enabling restarts the random stream and lists the component for
 * drawing; disabling takes it off the list and drops its pieces.
 */
#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ParticleBurst::ParticleBurst() : rng_(1) {}
ParticleBurst::~ParticleBurst() {
  RenderRegistry::Remove(this);
}

void ParticleBurst::Emit() {
  Emit(count);
}

void ParticleBurst::Emit(int pieces) {
  const Transform& t = GetTransform();
  const Vec3 origin = t.Position();
  const Quat rot = t.Rotation();
  for (int i = 0; i < pieces; ++i) {
    const float yaw = rng_.Range(0.0f, 360.0f) * kDeg2Rad;
    const float tilt = rng_.Range(0.0f, spread) * kDeg2Rad;
    // A unit vector with y as the cone axis: tilt 0 gives (0, 1, 0), while 90 degrees lies flat.
    const Vec3 local(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
    Particle p;
    p.position = origin;
    p.velocity = rot * local * (speed * rng_.Range(0.6f, 1.0f));
    p.size = size * rng_.Range(0.7f, 1.2f);
    if (palette.empty())
      p.color = color;
    else
      p.color = Color(palette[static_cast<size_t>(rng_.Range(0, static_cast<int>(palette.size())))], 1.0f);
    particles_.push_back(p);
  }
}

void ParticleBurst::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The exponential ties the loss to elapsed time: two steps of dt/2 slow a piece as much as one
    // of dt.
    p.velocity *= std::exp(-1.5f * dt);  // air drag keeps the puff compact
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Update() {
  Simulate(Time::DeltaTime());
}

void ParticleBurst::OnEnable() {
  rng_.Seed(static_cast<uint64_t>(seed));
  RenderRegistry::Add(this);
  if (emitOnEnable) Emit();
}
void ParticleBurst::OnDisable() {
  RenderRegistry::Remove(this);
  particles_.clear();
}

void ParticleBurst::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("Count", count);
  v.Visit("Speed", speed);
  v.Visit("Spread", spread);
  v.Visit("Lifetime", lifetime);
  v.Visit("Size", size);
  v.Visit("Gravity", gravity);
  v.Visit("Color", color);
  v.Visit("Palette", palette);
  v.Visit("EmitOnEnable", emitOnEnable);
  v.Visit("Seed", seed);
}

}  // namespace engine
