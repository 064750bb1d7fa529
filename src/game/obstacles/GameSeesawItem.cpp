/*
 * Tilts a plank at a rate summed from the runners inside its trigger, and levels it while that sum
 * is zero. The trigger callbacks keep a list of runner handles, from which Tick rebuilds the load
 * once its timer has run out. Between rebuilds the last load keeps acting, and each tick commits a
 * single pose.
 */
#include "game/obstacles/GameSeesawItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"

namespace {
bool IsRunner(const engine::Node* n) {
  return n && (n->CompareTag("Ai") || n->CompareTag("Main"));
}
}  // namespace

void GameSeesawItem::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("AngleChange", AngleChange);
  v.Visit("AngleRecover", AngleRecover);
  v.Visit("MiddleScale", MiddleScale);
  v.Visit("UpdateTime", UpdateTime);
}

void GameSeesawItem::Start() {
  if (auto* box = GetComponent<engine::BoxCollider>()) _xSize = box->Size().x * 0.5f;
  _timeCache = UpdateTime;
  AngleChange = 3;
}

void GameSeesawItem::OnTriggerEnter(engine::Collider& other) {
  // One entry is added per enter event and one removed per exit, so a runner that entered twice
  // weighs double until it has left twice.
  if (IsRunner(other.GetNode())) _currentRoles.emplace_back(other.GetNode());
}

void GameSeesawItem::OnTriggerExit(engine::Collider& other) {
  engine::Node* n = other.GetNode();
  if (!IsRunner(n)) return;
  auto it =
      std::find_if(_currentRoles.begin(), _currentRoles.end(), [n](const auto& h) { return h.Get() == n; });
  if (it != _currentRoles.end()) _currentRoles.erase(it);
}

void GameSeesawItem::RecomputeLoad() {
  _timeCache = UpdateTime;
  _leftVal = _rightVal = 0;
  for (const auto& role : _currentRoles) {
    const engine::Node* n = role.Get();
    // A handle that no longer resolves adds no weight but stays in the list.
    if (!n) continue;
    const float p = GetTransform().InverseTransformPoint(n->GetTransform().Position()).x;
    if (std::fabs(p) <= _xSize * MiddleScale || _xSize <= 0) continue;
    // With _xSize 4, MiddleScale 0.25 and AngleChange 3, a runner at local x 2 is outside the dead
    // zone of 1; t is 0.5 and the load changes by -1.5 degrees per second.
    const float t = std::min(std::fabs(p) / _xSize, 1.0f);
    const float weight = engine::Lerp(0, AngleChange, t);
    if (p < 0)
      _rightVal += weight;
    else
      _leftVal -= weight;
  }
}

void GameSeesawItem::Tick(float dt) {
  if (_timeCache > 0)
    _timeCache -= dt;
  else
    RecomputeLoad();
  const float a = GetTransform().EulerAngles().z;
  const float load = _leftVal + _rightVal;
  ObstaclePose pose(*GetNode());
  pose.TurnLocal(engine::Vec3(0, 0, load * dt));
  if (load == 0) {
    // At 350 degrees signedA is -10 and m is 10, so the plank turns back in the positive sense.
    // The rate grows with the tilt, and within 1 degree of level nothing is corrected, which
    // avoids jitter about zero.
    const float signedA = a > 180 ? a - 360 : a;
    const float m = a < 180 ? a : 360 - a;
    const float r = engine::Lerp(AngleRecover, 100, m / 180);
    if (signedA > 1)
      pose.TurnLocal(engine::Vec3(0, 0, -r * dt));
    else if (signedA < -1)
      pose.TurnLocal(engine::Vec3(0, 0, r * dt));
  }
  pose.Commit();
}
