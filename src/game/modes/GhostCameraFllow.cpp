#include "game/modes/GhostCameraFllow.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "game/core/MSG.h"
#include "game/runner/GameRoleAnimation.h"

void GhostCameraFllow::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Target", Target);
  v.Visit("DistanceUp", DistanceUp);
  v.Visit("DistanceAway", DistanceAway);
  v.Visit("Smooth", Smooth);
}

void GhostCameraFllow::Awake() {
  pos_ = GetTransform().Position();
  RegisterMsg(MSG::OnClearMap, &GhostCameraFllow::OnClearMap);
  RegisterMsg(MSG::OnGameReadyReplay, &GhostCameraFllow::OnGameReadyReplay);
}

void GhostCameraFllow::Start() {
  if (engine::Node* target = Target.Get()) GetTransform().SetPosition(target->GetTransform().Position());
  if (_IsRest) {
    pos_ = GetTransform().Position();
    _IsRest = false;
  }
  // The camera's sky stays on, as in the races: without it the view clears to a flat colour.
}

engine::Vec3 GhostCameraFllow::Wanted(const engine::Vec3& position, const engine::Vec3& forward) const {
  return position + engine::Vec3(0, DistanceUp, 0) - forward * DistanceAway;
}

void GhostCameraFllow::LateUpdate() {
  engine::Node* target = Target.Get();
  if (!target) return;
  engine::Transform& t = GetTransform();
  if (t.Position().y > -1.0f) {
    disPos = Wanted(target->GetTransform().Position(), target->GetTransform().Forward());
    // dt x 60 reaches 1 at 60 frames per second; at lower rates it would overshoot, so it stops at 1 and
    // the camera follows the same way at 30 and 60 fps.
    const float k = std::min(1.0f, engine::Time::DeltaTime() * 60.0f);
    t.SetPosition(glm::mix(t.Position(), disPos, k));
    t.LookAt(target->GetTransform().Position());
  }
  if (t.Position().y < -5.0f) _IsRest = true;
  if (t.Position().y < 0.0f)
    if (auto* anim = target->GetComponentInChildren<GameRoleAnimation>(true)) anim->SetFailing();
}

void GhostCameraFllow::OnClearMap(const MsgArgs&) {
  StopAllSequences();
  engine::Component::Destroy(this);
}
