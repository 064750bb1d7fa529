/*
 * Runs one hive tile from first touch to removal. OnTriggerEnter latches the touch and raises
 * _beginHide, Update counts HideTime down and starts the shake, and the shake's completion starts
 * the fade, whose completion removes the node. Awake must have found the shown look for the crack
 * and the fade to be visible, since both work on its material through _mat.
 */
#include "game/modes/BeeLevelCold.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/match/GameModel.h"

void BeeLevelCold::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("BeeType", BeeType);
  v.Visit("TriggerCollider", TriggerCollider);
  v.Visit("HideTime", HideTime);
  v.Visit("HideCountDown", HideCountDown);
}

std::string BeeLevelCold::LookTexture(int type, bool cracked) {
  return std::string("Texture/SpecialTex/Hive/") + (cracked ? "crack" : "tile") + std::to_string(type);
}

void BeeLevelCold::Awake() {
  const int level = GameModel::Ins().LevelCurrent;
  // The upper bound is exclusive, so the draw gives 0 to 4; other levels keep the BeeType they
  // came with.
  if (level == 2001 || level == 2002) BeeType = engine::Random::Range(0, 5);
  HideTime = 0.8f;
  HideCountDown = 0.3f;
  // Look "0" is hidden before the chosen one is shown, so a BeeType of 0 simply switches it on
  // again.
  if (engine::Node* first = GetNode()->Find("0")) first->SetActive(false);
  engine::Node* look = GetNode()->Find(std::to_string(BeeType));
  if (!look) {
    engine::Log::Error("hive tile {}: no look \"{}\"", GetNode()->Path(), BeeType);
    // _mat stays null here; the tile still reacts to a touch, but it goes straight from the shake
    // to Vanish without a fade.
    return;
  }
  look->SetActive(true);
  if (auto* r = look->GetComponent<engine::MeshRenderer>()) _mat = &r->GetMaterial();
}

void BeeLevelCold::OnTriggerEnter(engine::Collider& other) {
  if (_touched) return;
  engine::RigidBody* body = other.AttachedRigidBody();
  // A collider attached to a rigid body is judged by the body's node, so the tag is read there and
  // not on a child that carries the collider.
  const engine::Node* runner = body ? body->GetNode() : other.GetNode();
  if (!runner || !(runner->CompareTag("Main") || runner->CompareTag("Ai"))) return;
  _touched = true;
  if (engine::BoxCollider* trigger = TriggerCollider.Get()) trigger->SetEnabled(false);
  _beginHide = true;
  if (_mat) _mat->mainTexture = LookTexture(BeeType, true);
}

void BeeLevelCold::Update() {
  // This clock keeps running through shake and fade, while _time stops once _beginHide drops.
  if (_touched) _sinceTouch += engine::Time::DeltaTime();
  if (!_beginHide) return;
  _time += engine::Time::DeltaTime();
  if (_time < HideTime) return;
  // Cleared before the tween starts, so later frames return early and the shake is started once.
  _beginHide = false;
  _shake = engine::Tweens::ShakePosition(GetNode(), ShakeSeconds, 0.5f, 5, 45.0f, true);
  _shake.OnComplete([this] {
    if (!_mat) {
      Vanish();
      return;
    }
    _mat->transparent = true;
    _fade = engine::Tweens::Fade(GetScene(), _mat, 0.0f, HideCountDown);
    _fade.OnComplete([this] { Vanish(); });
  });
}

void BeeLevelCold::Vanish() {
  GetNode()->SetActive(false);
  engine::Node::Destroy(GetNode());
}

void BeeLevelCold::OnDestroy() {
  MonoBase::OnDestroy();
  // The completion callbacks capture this, so tweens on the node and on the material are both
  // ended before the component goes away.
  engine::Tweens::Kill(GetNode());
  if (_mat) engine::Tweens::Kill(GetScene(), _mat);
}
