/*
 * Keeps a list of the runners on a tilting plank and rewrites their behaviour in place each frame.
 * Entry adds a runner and exit removes it, while Update does the aiming in between. Because it
 * writes every frame, its choice soon replaces the Default that a runner's own think step sets.
 */
#include "game/ai/AiTriggerLadder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "game/ai/GameAiFool.h"

void AiTriggerLadder::OnTriggerEnter(engine::Collider& other) {
  GameAiFool* ai = GameAiFool::FromCollider(other);
  if (!ai) return;
  _ais.emplace_back(ai);
  AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Idle);
}

void AiTriggerLadder::OnTriggerExit(engine::Collider& other) {
  GameAiFool* ai = GameAiFool::FromCollider(other);
  if (!ai) return;
  AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Jump, engine::Vec3(0.0f), true);
  const auto it = std::find_if(_ais.begin(), _ais.end(), [ai](const auto& h) { return h.Raw() == ai; });
  if (it != _ais.end()) _ais.erase(it);
}

void AiTriggerLadder::Update() {
  // Gone runners must be dropped before the loop, which dereferences each handle unchecked.
  std::erase_if(_ais, [](const auto& h) { return h.IsGone(); });
  const engine::Vec3 volume = GetTransform().Position();
  const float theta = GetTransform().EulerAngles().z;
  const float tx = volume.x;
  for (const auto& handle : _ais) {
    GameAiFool* ai = handle.Get();
    AiBehaviour& b = *ai->CurrentBehaviour;
    const engine::Vec3 runner = ai->GetTransform().Position();
    const float rx = runner.x;
    // The angle wraps at 360, so both 3 and 357 count as level.
    if (theta < 5 || 360 - theta < 5) {
      // Level plank: only runners far off its middle are called in.
      if (std::abs(tx - rx) > 10) {
        // Positive direction x leads towards world -x, hence the minus: volume x 20, runner x 5,
        // same y and z gives n = 1 and direction -1, towards +x.
        const engine::Vec3 to = volume - runner;
        const float n = glm::length(to) > 0 ? to.x / glm::length(to) : 0.0f;
        b.BehaviourEnum = AiBehaviourEnum::Move;
        b.MoveDirection = engine::Vec3(-n, 0, 0);
      }
    } else if (theta > 0 && theta < 180) {
      if (rx < tx) {
        b.BehaviourEnum = AiBehaviourEnum::MoveAndJump;
        b.MoveDirection = engine::Vec3(-0.02f, 0, 0);
      } else if (rx > tx) {
        b.BehaviourEnum = AiBehaviourEnum::Move;
        b.MoveDirection = engine::Vec3(-1, 0, 0);
      }
    } else {
      if (rx > tx) {
        b.BehaviourEnum = AiBehaviourEnum::MoveAndJump;
        b.MoveDirection = engine::Vec3(0.02f, 0, 0);
      } else if (rx < tx) {
        b.BehaviourEnum = AiBehaviourEnum::Move;
        b.MoveDirection = engine::Vec3(1, 0, 0);
      }
    }
  }
}
