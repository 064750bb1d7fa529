#include "game/modes/GhostAutopilot.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostsAi.h"

using engine::Vec2;
using engine::Vec3;

namespace {

/// Signed yaw (degrees) that turns flat direction `from` onto `to`; positive turns towards +x from +z.
float SignedYaw(const Vec3& from, const Vec3& to) {
  const float a = std::atan2(from.x, from.z);
  const float b = std::atan2(to.x, to.z);
  float d = (b - a) * 57.29578f;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

// The heading is chosen again ten times a second (the choice casts 24 rays over the mesh); the stick
// follows the chosen heading every frame.
struct Choice {
  engine::Handle<GhostContorll> runner;
  Vec3 heading{0, 0, 1};
  float age = 0.0f;
  bool made = false;
};
Choice g_choice;
constexpr float kChoosePeriod = 0.1f;

}  // namespace

Vec2 GhostAutopilot::Steer(GhostContorll& runner) {
  std::vector<Vec3> ghosts;
  for (GhostsAi* g : GhostsAi::All())
    if (g->Enabled() && g->GetNode()->ActiveInHierarchy()) ghosts.push_back(g->GetTransform().Position());
  if (ghosts.empty()) return Vec2(0.0f);
  const engine::Transform& t = runner.GetTransform();
  const Vec3 pos = t.Position();
  engine::NavMesh* mesh = runner.GetScene().GetSystem<engine::NavMesh>();
  auto reach = [&](const Vec3& from, const Vec3& dir) {
    if (!mesh || !mesh->IsBuilt()) return kRange;
    engine::NavMeshHit hit;
    if (!mesh->Raycast(from, from + dir * kRange, &hit)) return kRange;
    return hit.distance;
  };
  g_choice.age += engine::Time::DeltaTime();
  if (!g_choice.made || g_choice.runner.Get() != &runner || g_choice.age >= kChoosePeriod) {
    g_choice.heading = BestHeading(pos, t.Forward(), ghosts, reach);
    g_choice.runner = &runner;
    g_choice.age = 0.0f;
    g_choice.made = true;
  }
  const Vec3 heading = g_choice.heading;
  Vec3 forward = t.Forward();
  forward.y = 0.0f;
  const float yawFront = SignedYaw(forward, heading);
  const float yawBack = SignedYaw(-forward, heading);
  // Forwards unless the back faces the way clearly sooner (no flapping between the two near 90 degrees).
  const bool backwards = std::abs(yawBack) + 30.0f < std::abs(yawFront);
  const float yaw = backwards ? yawBack : yawFront;
  const float h = std::clamp(yaw / 20.0f, -1.0f, 1.0f);
  // Far off the heading the runner mostly turns; moving meanwhile would carry it the wrong way.
  const float move = std::abs(yaw) > 100.0f ? 0.3f : 1.0f;
  return Vec2(h, backwards ? -move : move);
}
