#pragma once
// BeeLevelCold: one hexagonal tile of the hive. The first runner (tag "Main" or "Ai") that enters its
// trigger starts it crumbling: it cracks at once, shakes after HideTime, fades over HideCountDown after the
// 0.2 s shake, and is gone 0.8 + 0.2 + 0.3 = 1.3 s after the first touch. The tile node holds its looks as
// children "0" to "4"; BeeType chooses the one shown (drawn on 2001 and 2002).
#include <string>

#include "engine/core/Node.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/MonoBase.h"

namespace engine {
class BoxCollider;
class Material;
}  // namespace engine

class BeeLevelCold : public MonoBase {
 public:
  static constexpr float ShakeSeconds = 0.2f;

  int BeeType = 0;                                      // which look "0".."4" is shown
  engine::Handle<engine::BoxCollider> TriggerCollider;  // the volume a runner enters
  float HideTime = 0.8f;                                // set at creation: seconds from touch to the shake
  float HideCountDown = 0.3f;                           // set at creation: seconds of the fade

  /// Seconds from the first touch until the tile is gone.
  float LifeAfterTouch() const { return HideTime + ShakeSeconds + HideCountDown; }
  /// The texture of look `type`, whole or cracked.
  static std::string LookTexture(int type, bool cracked);

  bool Touched() const { return _touched; }
  bool Crumbling() const { return _beginHide; }
  float Elapsed() const { return _time; }
  /// Seconds since the first touch (0 before it), running on to the end.
  float SinceTouch() const { return _sinceTouch; }

  void VisitFields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Vanish();

  bool _beginHide = false;
  bool _touched = false;
  float _time = 0.0f;
  float _sinceTouch = 0.0f;
  engine::Material* _mat = nullptr;  // owned by the shown look's renderer, a child of this tile
  engine::TweenHandle _shake;
  engine::TweenHandle _fade;
};
