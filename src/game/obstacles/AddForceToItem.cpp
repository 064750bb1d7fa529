/*
 * Turns the name of the touched arm into a torque about the y axis. The first touch adds a force
 * scaled by the player's stick; continued contact by the player adds angular velocity at a steady
 * rate. Both need a numeric arm name and a rigid body on this node.
 */
#include "game/obstacles/AddForceToItem.h"

#include <charconv>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/match/GameModel.h"
#include "game/obstacles/ObstacleRunners.h"
#include "game/runner/GameRoleContorll.h"

std::optional<int> AddForceToItem::ArmValue(const engine::Collider* arm) {
  if (!arm || !arm->GetNode()) return std::nullopt;
  const std::string& name = arm->GetNode()->Name();
  int value = 0;
  const char* begin = name.data();
  const char* end = begin + name.size();
  // from_chars accepts a minus sign but no plus, so "+12" has its sign skipped and "-3" is read as
  // it is.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole name must be used up: "3a", a lone "+" and a number too large for int all give
  // nothing.
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

void AddForceToItem::OnCollisionEnter(const engine::Collision& collision) {
  if (!ObstacleRunners::IsRunner(collision)) return;
  const std::optional<int> n = ArmValue(collision.thisCollider);
  auto* body = GetComponent<engine::RigidBody>();
  if (!n || !body) return;
  // The player's stick decides, whoever touched the arm.
  float s = 0.0f;
  // Without a player s stays 0 and the torque is zero.
  if (const GameRoleContorll* player = GameModel::Ins().GameRoleControl.Get()) {
    const engine::Vec3 dir = player->GetDir();
    s = glm::dot(dir, dir);
  }
  body->AddTorque(engine::Vec3(0, static_cast<float>(*n) * 0.1f * s, 0), engine::ForceMode::Force);
}

void AddForceToItem::OnCollisionStay(const engine::Collision& collision) {
  if (!ObstacleRunners::IsRunner(collision, "Main")) return;
  const std::optional<int> n = ArmValue(collision.thisCollider);
  auto* body = GetComponent<engine::RigidBody>();
  if (!n || !body) return;
  // Scaling by the step makes the gain independent of the step length: arm 3 at 0.02 s adds 0.06
  // rad/s per step.
  body->AddTorque(engine::Vec3(0, static_cast<float>(*n) * engine::Time::FixedDeltaTime(), 0),
                  engine::ForceMode::VelocityChange);
}
