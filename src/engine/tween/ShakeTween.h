#pragma once
// ShakeTween: shakes a node's local position around where it stood when the shake started, and puts it
// back there at the end. The path is drawn from engine::Random when the shake is made, so a seeded run
// shakes the same way every time.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class ShakeTween final : public Tween {
 public:
  /// `strength`: largest offset per axis in metres; `vibrato`: direction changes per second (>= 1);
  /// `randomness`: 0..180 degrees of spread around "straight back" at each change; `fadeOut`: the offsets
  /// shrink to 0 over the shake.
  ShakeTween(Node& node, float seconds, const Vec3& strength, int vibrato, float randomness, bool fadeOut);

  /// Offsets of the path's corners from the start position (the last one is zero).
  const std::vector<Vec3>& Offsets() const { return offsets_; }

 protected:
  void Begin() override;
  void Apply(int loop, double fraction) override;

 private:
  Handle<Node> node_;
  std::vector<Vec3> offsets_;
  Vec3 origin_{0, 0, 0};
};

}  // namespace engine
