/*
 * Steers a computer runner by splitting the work between a slow decision and a per-frame action.
 * Round messages set _finding and the current behaviour; Think re-derives the behaviour from
 * _finding every ChangeTime seconds, and Execute turns it into the stick values _h and _v. The
 * steering, jump and fall steps then use those values in the same frame, so Execute has to run
 * before them.
 */
#include "game/modes/SpecialAi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleAnimation.h"

using engine::Vec3;

namespace {
constexpr float kGiveUpSeconds = 4.0f;
constexpr float kWanderRadius = 10.0f;
constexpr float kArrived = 0.5f;
}  // namespace

int SpecialAi::ChanceOf(int round) {
  // Rounds outside the table use its nearest end: round 12 reads the last entry, 1.
  return Chance[static_cast<size_t>(std::clamp(round, 0, 9))];
}

void SpecialAi::Awake() {
  FallRoundRunner::Awake();
  RegisterMsg(MSG::OnSpecialLevelNewRound, &SpecialAi::OnSpecialLevelNewRound);
  RegisterMsg(MSG::OnSpecialLevelShowResult, &SpecialAi::OnSpecialLevelShowResult);
  // Each runner draws its own thinking interval between 1 second and the configured ChangeTime, so
  // runners do not all decide in step.
  ChangeTime = engine::Random::Range(1.0f, ChangeTime);
  _countDown = kGiveUpSeconds;
  CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::SpecialRandom);
  _defaultSpeed = Speed;
}

void SpecialAi::OnSpecialLevelNewRound(const MsgArgs&) {
  CurrentBehaviour->BehaviourEnum = AiBehaviourEnum::SpecialRandom;
  _finding = false;
  // Execute picks a tile only while this handle is empty, so a target left from the last sub-round
  // would be walked to again.
  _findTarget.Reset();
  _countDown = kGiveUpSeconds;
}

void SpecialAi::OnSpecialLevelShowResult(const MsgArgs&) {
  // Setting the behaviour here lets Execute react without waiting for the next Think; _finding
  // keeps that Think from going back to wandering.
  CurrentBehaviour->BehaviourEnum = AiBehaviourEnum::SpecialFindTarget;
  _finding = true;
  _findTarget.Reset();
}

void SpecialAi::Update() {
  const float dt = engine::Time::DeltaTime();
  // The give-up timer runs whatever else happens.
  if (_findTarget && _countDown > 0) {
    _countDown -= dt;
    if (_countDown <= 0) CurrentBehaviour->BehaviourEnum = AiBehaviourEnum::Idle;
  }
  if (!GameModel::Ins().AiRoleControl || !CanControl) return;
  if (_changeTime2 <= 0) {
    _changeTime2 = ChangeTime;
    Think();
  } else {
    _changeTime2 -= dt;
  }
  Execute();
  Steer(dt, true);
  if (auto* anim = _roleAnimation.Get()) anim->SetSpeed(std::abs(_h) + std::abs(_v));
  JumpStep();
  FallingWatch(dt, true);
}

void SpecialAi::Think() {
  CurrentBehaviour->BehaviourEnum =
      _finding ? AiBehaviourEnum::SpecialFindTarget : AiBehaviourEnum::SpecialRandom;
  if (CurrentBehaviour->BehaviourEnum != AiBehaviourEnum::SpecialRandom) return;
  // These values stay in force until the next Think, because Execute leaves them alone while
  // wandering.
  _h = engine::Random::Range(-1.0f, 1.0f);
  _v = engine::Random::Range(-1.0f, 1.0f);
  _wantJump = engine::Random::Range(0, 100) == 0;
  const Vec3 middle(GridX, 0.0f, GridZ);
  const Vec3 p = GetTransform().Position();
  if (glm::length(p - middle) > kWanderRadius) {
    const engine::Vec2 back = Towards(middle);
    _h = back.x;
    _v = back.y;
  }
}

void SpecialAi::ChooseTile() {
  const GameModel& m = GameModel::Ins();
  if (m.SpecialList.empty()) return;
  engine::Node* chosen = nullptr;
  // The draw runs from 0 to 9, so in sub-round 8 the chance of 2 is met by 0 and 1, two times in
  // ten.
  if (!m.SpecialCurrentSomeSure.empty() && engine::Random::Range(0, 10) < ChanceOf(m.SpecialCurrentRound)) {
    const int pick = m.SpecialCurrentSomeSure[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(m.SpecialCurrentSomeSure.size())))];
    if (pick >= 0 && pick < static_cast<int>(m.SpecialList.size()))
      if (engine::MeshRenderer* r = m.SpecialList[static_cast<size_t>(pick)].Get())
        chosen = r->GetNode()->Parent();
  } else {
    const int pick = engine::Random::Range(0, static_cast<int>(m.SpecialList.size()));
    if (engine::MeshRenderer* r = m.SpecialList[static_cast<size_t>(pick)].Get()) chosen = r->GetNode();
  }
  // An empty slot leaves no target, and Execute tries again on the next frame.
  if (!chosen) return;
  _findTarget = chosen;
  _wantJump = engine::Random::Range(0, 30) == 0;
  TName = chosen->Name();
}

void SpecialAi::Execute() {
  switch (CurrentBehaviour->BehaviourEnum) {
    case AiBehaviourEnum::Idle:
      _h = _v = 0;
      break;
    case AiBehaviourEnum::SpecialFindTarget: {
      if (!_findTarget) ChooseTile();
      engine::Node* target = _findTarget.Get();
      if (!target) break;
      const Vec3 at = target->GetTransform().Position();
      if (glm::length(at - GetTransform().Position()) >= kArrived) {
        const engine::Vec2 go = Towards(at);
        _h = go.x;
        _v = go.y;
        if (engine::Random::Range(0, 1000) == 0) _wantJump = true;
      }
      break;
    }
    default:
      break;
  }
}
