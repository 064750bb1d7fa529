#pragma once
// ObstacleSpawn: what the rock dropper and the cannon share: which template to drop, and making the copy.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

class ObstacleSpawn {
 public:
  /// Index of the template to use: uniform in [0, count − 1), so with two or more templates the last one
  /// is never chosen (the level data relies on it), 0 with one. Draws from engine::Random.
  static int ChooseIndex(int count);
  /// Instantiates `templatePath` (through the scene's TemplatePool: rocks and balls come and go all round)
  /// under `parent` at local (0, 0, 0) with a uniform local scale and sets the
  /// life of its GameDestroyBall (added when the template has none) to `life` seconds. Throws the loader's
  /// error for a bad template.
  static engine::Node* Spawn(const std::string& templatePath, engine::Node* parent, float scale, float life);
};
