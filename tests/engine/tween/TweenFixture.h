#pragma once
// A scene with a fixed frame time of 1/8 s (exact in binary, so times land on frame boundaries) and a
// seeded random source, plus a stand-in for the UI/renderer types that have an alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

/// Has exactly the alpha accessors the UI's Image/Text/CanvasGroup offer.
class FakeGraphic final : public Component {
 public:
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

 private:
  float alpha_ = 1.0f;
};

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  void SetUp() override { Random::Seed(12345); }

  /// Runs whole frames for `seconds` of unscaled time.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) scene.RunFrame(kStep);
  }

  Scene scene;
  Node* node = scene.CreateNode("box");
};

}  // namespace engine::testing
