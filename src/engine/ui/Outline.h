#pragma once
// Outline: a Shadow drawn four times, at (+x, +y), (+x, -y), (-x, +y), (-x, -y) of effectDistance.
#include "engine/ui/Shadow.h"

namespace engine {

class Outline final : public Shadow {
 public:
  std::vector<Vec2> DrawOffsets() const override;
};

}  // namespace engine
