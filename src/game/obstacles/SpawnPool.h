#pragma once
// SpawnPool: the copies the rock dropper has made. A copy whose life ran out is only deactivated (see
// GameDestroyBall::Keep) and the next spawn of the same template under the same parent wakes it again in
// the pose it was made in, so a running race does not build new nodes every few seconds. The cannon still
// makes a fresh ball per shot: reused balls hit the runners differently enough to drop level 50's
// autopilot qualify rate from 95 % to 80 % (cause not found yet).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class RigidBody;
}

class SpawnPool {
 public:
  /// What ObstacleSpawn::Spawn gives, reusing an expired copy of `templatePath` under `parent` when there
  /// is one: back at local (0, 0, 0) with the uniform local `scale`, every node of it in its first local
  /// pose, its rigid bodies still, its timer at `life` seconds.
  engine::Node* Take(const std::string& templatePath, engine::Node* parent, float scale, float life);
  /// Makes copies of `templatePath` under `parent` until `count` of them exist, each expired at once: made
  /// while the level loads, so that the race itself only wakes them. Draws no random numbers.
  void Prewarm(const std::string& templatePath, engine::Node* parent, float scale, size_t count);
  /// Prewarm for a spawner choosing among `templates` (see ObstacleSpawn::ChooseIndex) every `interval`
  /// seconds, each copy living `life` seconds.
  void PrewarmFor(const std::vector<std::string>& templates, engine::Node* parent, float scale, float interval,
                  float life);
  /// How many copies a spawner needs at most: one per shot alive at a time, and one spare for a shot on
  /// the frame another one expires (at most 16; the pool grows past it on
  /// demand).
  static size_t CopiesNeeded(float interval, float life);
  /// Copies made so far that still exist (live or expired).
  size_t Size() const;

 private:
  struct Pose {
    engine::Handle<engine::Node> node;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
  };
  struct Copy {
    std::string templatePath;
    engine::Handle<engine::Node> parent;
    engine::Handle<engine::Node> root;
    std::vector<Pose> poses;  // the root and all its descendants as made
    std::vector<engine::Handle<engine::RigidBody>> bodies;
  };
  engine::Node* Make(const std::string& templatePath, engine::Node* parent, float scale, float life);
  static void Record(engine::Node* node, std::vector<Pose>& poses);
  std::vector<Copy> copies_;
};
