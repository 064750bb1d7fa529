#pragma once
// A scene with one 1920x1080 screen-space canvas and helpers to hang widgets on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1920, 1080);
    canvasNode = scene.CreateNode("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
    RectTransform::Of(*canvasNode);
  }
  void TearDown() override { Input::Reset(); }

  /// A node with a RectTransform of `size` centred at `pos` (point anchors in the middle of the parent).
  Node* Box(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
    Node* n = scene.CreateNode(name, parent ? parent : canvasNode);
    RectTransform& rt = RectTransform::Of(*n);
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return n;
  }
  /// A Box with an Image on it.
  Image* Panel(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
    return Box(name, parent, pos, size)->AddComponent<Image>();
  }
  static RectTransform& Rt(Node* n) { return *n->GetComponent<RectTransform>(); }

  Scene scene;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

inline void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace uitest
