#pragma once
// CommonTipWindow: a transient tip. Its panel ("background") starts well below the screen, slides up to
// the height of TargetObj in 0.3 s, stays _stayTime seconds, fades out in 0.3 s and the window removes
// itself. Every tween runs on unscaled time, so a tip shows over a round paused by time scale 0. It takes
// no touches. Callers open it with CommonWindows::LoadCommonTip and pass an already localised text.
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/ViewBase.h"

class CommonTipWindow : public ViewBase {
 public:
  /// Its world height is where the panel comes to rest (set in the template; never changed at run time).
  engine::Handle<engine::Node> TargetObj;

  /// `stayTime` in seconds; a negative value keeps the default 0.5 s.
  void OpenWindow(const std::string& val, float stayTime);

  float StayTime() const { return _stayTime; }
  const std::string& ContentText() const;

  void VisitFields(engine::FieldVisitor& v) override;
  /// A tip lets the back action pass to the window beneath it.
  bool OnBack() override { return false; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::Node> _rootTrans;
  engine::Handle<engine::Text> _contentText;
  float _stayTime = 0.5f;
  engine::TweenHandle _move;
  engine::TweenHandle _fade;
};
