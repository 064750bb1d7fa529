/*
 * Feeds the player's runner to a RaceAiBrain and hands the answer back as stick input. The
 * installed hook finds or adds this component on the runner's node and calls Steer, while volumes
 * reach the same brain's behaviour slot through BehaviourOf.
 */
#include "game/ai/RaceAutopilot.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RunnerSceneQuery.h"

RaceAutopilot::RaceAutopilot() {
  // Assist mode: jumps floor edges and knee-high obstacles, never at random.
  brain_.Assist = true;
  brain_.DrawTimes();
}

engine::Vec2 RaceAutopilot::Steer(GameRoleContorll& runner, bool& jump) {
  engine::Scene& scene = runner.GetScene();
  const RaceAiView view{runner.GetNode(), runner.Centre(), runner.Speed, runner.AddSpeed()};
  // steer_ goes in as last frame's input, which the brain keeps when it has no goal, and is then
  // replaced by this frame's.
  steer_ = brain_.Tick(RunnerSceneQuery::Physics(scene), view, scene.FindNode("win"),
                       engine::Time::DeltaTime(), steer_);
  jump = steer_.wantJump;
  return RaceAiBrain::WorldToStick(steer_.h, steer_.v, runner.StickFrame());
}

AiBehaviourPtr* RaceAutopilot::BehaviourOf(engine::Collider& collider) {
  // The tag and the pilot are looked up on the body's node, so a collider on a child still leads
  // to its runner.
  engine::RigidBody* body = collider.AttachedRigidBody();
  engine::Node* runner = body ? body->GetNode() : collider.GetNode();
  if (!runner || !runner->CompareTag("Main")) return nullptr;
  auto* pilot = runner->GetComponent<RaceAutopilot>();
  return pilot ? &pilot->brain_.CurrentBehaviour : nullptr;
}

void RaceAutopilot::Install() {
  GameRoleContorll::Autopilot = [](GameRoleContorll& runner, bool& jump) {
    auto* pilot = runner.GetNode()->GetComponent<RaceAutopilot>();
    if (!pilot) pilot = runner.GetNode()->AddComponent<RaceAutopilot>();
    return pilot->Steer(runner, jump);
  };
}
