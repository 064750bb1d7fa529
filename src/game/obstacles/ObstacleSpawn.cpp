/*
 * Picks a template index and creates scaled copies that carry a lifetime timer.
 */
#include "game/obstacles/ObstacleSpawn.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/resources/TemplatePool.h"
#include "game/obstacles/GameDestroyBall.h"

int ObstacleSpawn::ChooseIndex(int count) {
  // The upper bound is exclusive: count 3 gives 0 or 1, and count 2 gives 0 like count 1.
  return count <= 1 ? 0 : engine::Random::Range(0, count - 1);
}

engine::Node* ObstacleSpawn::Spawn(const std::string& templatePath, engine::Node* parent, float scale,
                                   float life) {
  engine::Node* copy = engine::TemplatePool::Instantiate(templatePath, parent);
  copy->GetTransform().SetLocalPosition(engine::Vec3(0));
  copy->GetTransform().SetLocalScale(engine::Vec3(scale));
  auto* timer = copy->GetComponent<GameDestroyBall>();
  // An existing timer is reused, so the copy does not get a second one.
  if (!timer) timer = copy->AddComponent<GameDestroyBall>();
  timer->Time = life;
  return copy;
}
