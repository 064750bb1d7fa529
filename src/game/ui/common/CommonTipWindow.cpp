/*
 * Runs a tip that closes itself through two chained tweens. Awake finds the parts, OpenWindow
 * fills in text and stay time, and Start launches the slide, whose completion launches the fade,
 * whose completion closes the window. The stay time is read when the slide ends, so OpenWindow
 * must come before that.
 */
#include "game/ui/common/CommonTipWindow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

void CommonTipWindow::Awake() {
  _canvasGroup = GetNode()->GetComponent<engine::CanvasGroup>();
  _rootTrans = GetNode()->Find("background");
  if (engine::Node* val = _rootTrans ? _rootTrans->Find("val") : nullptr)
    _contentText = val->GetComponent<engine::Text>();
}

void CommonTipWindow::OpenWindow(const std::string& val, float stayTime) {
  if (engine::Text* t = _contentText.Get()) t->text = val;
  if (stayTime >= 0.0f) _stayTime = stayTime;
}

const std::string& CommonTipWindow::ContentText() const {
  static const std::string none;
  const engine::Text* t = _contentText.Get();
  return t ? t->text : none;
}

void CommonTipWindow::Start() {
  engine::Node* panel = _rootTrans.Get();
  if (!panel) return;
  panel->GetTransform().SetLocalPosition(engine::Vec3(0, -1000, 0));
  const float restY = TargetObj ? TargetObj->GetTransform().Position().y : 0.0f;
  _move = engine::Tweens::MoveY(panel, restY, 0.3f).SetUnscaledTime().OnComplete([this] {
    engine::CanvasGroup* group = _canvasGroup.Get();
    // Nothing can fade without a canvas group, so the tip closes right after the slide, without
    // the stay.
    if (!group) {
      CloseView();
      return;
    }
    _fade = engine::Tweens::Fade(group, 0.0f, 0.3f).SetDelay(_stayTime).SetUnscaledTime().OnComplete([this] {
      CloseView();
    });
  });
}

// Both completion callbacks capture this, so the tweens must not outlive the window.
void CommonTipWindow::OnDestroy() {
  ViewBase::OnDestroy();
  _move.Kill();
  _fade.Kill();
}

void CommonTipWindow::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("TargetObj", TargetObj);
}
