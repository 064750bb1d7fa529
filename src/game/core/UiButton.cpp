/*
 * Adds the bounce and the sound on top of the engine button's own click, removal and field
 * handling, calling the base version first in each.
 */
#include "game/core/UiButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameAudioPlayer.h"

void UiButton::OnPointerClick(const engine::PointerEventData& e) {
  engine::Button::OnPointerClick(e);
  if (ScaleEffect) {
    // A second press restarts from the resting scale instead of compounding the bounce.
    _effect.Kill();
    GetTransform().SetLocalScale(engine::Vec3(OriginScale));
    // Two Yoyo loops make one trip out and back: with the defaults, 1.0 to 1.1 and back to 1.0 in
    // 0.2 seconds.
    _effect =
        engine::Tweens::Scale(GetNode(), ScaleTarget, ScaleEffectTime).SetLoops(2, engine::LoopType::Yoyo);
  }
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayUi("uiButton");
}

void UiButton::OnDestroy() {
  engine::Button::OnDestroy();
  // A bounce cut short could leave the node at a scale in between, so the resting scale is
  // restored.
  if (_effect) {
    _effect.Kill();
    GetTransform().SetLocalScale(engine::Vec3(OriginScale));
  }
}

void UiButton::VisitFields(engine::FieldVisitor& v) {
  engine::Button::VisitFields(v);
  v.Visit("ScaleEffect", ScaleEffect);
  v.Visit("ScaleTarget", ScaleTarget);
  v.Visit("OriginScale", OriginScale);
  v.Visit("ScaleEffectTime", ScaleEffectTime);
}
