/*
 * Shakes a node along a zigzag of random offsets that is fixed in the constructor. Begin records
 * the node's position when play starts, and Apply interpolates between neighbouring offsets and
 * adds that origin. Each loop replays the same path, and nothing happens once the node is gone.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
Vec3 RandomUnitVector() {
  // Rejection sampling keeps the direction uniform over the sphere.
  for (int i = 0; i < 32; ++i) {
    const Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    const float len = glm::length(v);
    // Dropping points outside the unit ball removes the cube's corners, which would favour
    // diagonals; the lower bound avoids dividing by almost 0.
    if (len > 1e-3f && len <= 1.0f) return v / len;
  }
  return Vec3(1, 0, 0);
}
}  // namespace

ShakeTween::ShakeTween(Node& node, float seconds, const Vec3& strength, int vibrato, float randomness,
                       bool fadeOut)
    : Tween("ShakePosition"), node_(&node) {
  SetDuration(seconds);
  LinkTo(&node);
  SetTargetKey(TweenTargetKey(&node));
  // At least 2, so one random corner precedes the final zero and the fade never divides by 0. With
  // 0.5 s and vibrato 10 there are 5 corners, scaled 1, 0.75, 0.5, 0.25 and then zero.
  const int corners =
      std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * std::max(0.0f, seconds))));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  offsets_.reserve(corners);
  Vec3 direction = RandomUnitVector();
  for (int i = 0; i < corners - 1; ++i) {
    // Each corner swings roughly back through the centre, turned by up to `randomness` degrees.
    const Vec3 axis = RandomUnitVector();
    direction = AngleAxis(Random::Range(-randomness, randomness), axis) * -direction;
    const float scale =
        fadeOut ? static_cast<float>(corners - 1 - i) / static_cast<float>(corners - 1) : 1.0f;
    offsets_.push_back(direction * strength * scale);
  }
  offsets_.push_back(Vec3(0, 0, 0));
}

void ShakeTween::Begin() {
  if (Node* n = node_.Get()) origin_ = n->GetTransform().LocalPosition();
}

void ShakeTween::Apply(int loop, double fraction) {
  Node* n = node_.Get();
  if (!n) return;
  // The path starts at the origin, visits every corner and ends at the origin.
  const float progress = static_cast<float>(std::clamp(EasedFraction(loop, fraction), 0.0, 1.0));
  // With 5 corners, progress 0.5 gives 2.5: halfway from offsets_[1] to offsets_[2]. Progress 1
  // gives 5, which the next line caps to segment 4, leaving local at 1.
  const float along = progress * static_cast<float>(offsets_.size());
  const size_t segment = std::min(offsets_.size() - 1, static_cast<size_t>(along));
  const float local = along - static_cast<float>(segment);
  const Vec3 from = segment == 0 ? Vec3(0, 0, 0) : offsets_[segment - 1];
  const Vec3 to = offsets_[segment];
  n->GetTransform().SetLocalPosition(origin_ + from + (to - from) * local);
}

}  // namespace engine
