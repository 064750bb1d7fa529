#pragma once
// RenderShowcase: a lit race course with animated runners of every role family and a HUD in Chinese and
// English, built from engine parts only. It is the renderer's test and benchmark scene, and what the app
// shell can show to check a new machine's graphics ("does the window draw?").
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Node;
class Scene;

struct RenderShowcaseOptions {
  int runners = 8;
  /// Course meshes (floor tiles, obstacles, decorations); the course is longer when more are asked for.
  int meshes = 120;
  bool hud = true;
};

class RenderShowcase {
 public:
  /// Builds the scene's camera, sun, course, runners and HUD canvas.
  static RenderShowcase Build(Scene& scene, const RenderShowcaseOptions& options = {});

  Camera* camera = nullptr;
  std::vector<Node*> runners;
  /// Skin colour hint of each runner's body (for tests that look for it in a picture).
  std::vector<Color> runnerColours;
  Node* hud = nullptr;
};

}  // namespace engine
