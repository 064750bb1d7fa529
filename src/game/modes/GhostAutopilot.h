#pragma once
// GhostAutopilot: the console's autoplay for the ghost-chase levels. It keeps the human runner away from
// the ghosts: each frame it scores 24 headings by how far the runner would stay from the nearest ghost
// along a short run that way (the arena's navigation mesh tells where walls and obstacles cut a run
// short), how open the way is, how much room is left round its end and how much turning it needs, then drives
// the tank-steered runner forwards or backwards, whichever faces the chosen heading sooner. With no ghost out
// it stands still.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

class GhostContorll;

class GhostAutopilot {
 public:
  /// This frame's stick (h turns, v moves) for `runner`.
  static engine::Vec2 Steer(GhostContorll& runner);
  /// The chosen flat heading for a runner at `position` facing `forward`, with ghosts at `ghosts` (no mesh
  /// needed: `reach(from, dir)` says how far a runner at `from` could go along `dir`, up to kRange).
  template <class Reach>
  static engine::Vec3 BestHeading(const engine::Vec3& position, const engine::Vec3& forward,
                                  const std::vector<engine::Vec3>& ghosts, Reach&& reach);
  static constexpr int kHeadings = 24;
  static constexpr float kRange = 12.0f;
};

template <class Reach>
engine::Vec3 GhostAutopilot::BestHeading(const engine::Vec3& position, const engine::Vec3& forward,
                                         const std::vector<engine::Vec3>& ghosts, Reach&& reach) {
  auto segmentDistance = [](engine::Vec3 a, engine::Vec3 b, engine::Vec3 p) {
    a.y = b.y = p.y = 0.0f;
    const engine::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(a + ab * t, p);
  };
  engine::Vec3 flatForward(forward.x, 0.0f, forward.z);
  if (glm::length(flatForward) < 1e-4f) flatForward = engine::Vec3(0, 0, 1);
  flatForward = glm::normalize(flatForward);
  engine::Vec3 best = flatForward;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (int k = 0; k < kHeadings; ++k) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kHeadings;
    const engine::Vec3 dir(std::sin(a), 0.0f, std::cos(a));
    const float r = std::min(reach(position, dir), kRange);
    const engine::Vec3 end = position + dir * r;
    // Room round the end of the run: a runner backed into a corner has nowhere left to go.
    float room = kRange;
    for (const engine::Vec3& side :
         {engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0), engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -1)})
      room = std::min(room, reach(end, side));
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::Vec3& g : ghosts) nearest = std::min(nearest, segmentDistance(position, end, g));
    // Turning is slow (a tank), so a heading close to the front or the back is worth a few metres.
    const float cosF = glm::dot(dir, flatForward);
    const float turn = std::acos(std::clamp(std::abs(cosF), 0.0f, 1.0f)) / 1.5708f;  // 0 .. 1
    const float score = nearest + 0.4f * r + 0.6f * room - 3.0f * turn - (r < 2.0f ? 20.0f : 0.0f);
    if (score > bestScore) {
      bestScore = score;
      best = dir;
    }
  }
  return best;
}
