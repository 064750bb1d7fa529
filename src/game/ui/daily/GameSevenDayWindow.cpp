/*
 * Animates the seven-day window open and shut; the cards look after themselves. Start fades in two
 * images and swings the board from 90 degrees to 0, and only then connects the close button.
 * OnClickClose reverses this, tells the cards through a message, and calls CloseView when the
 * board's rotation completes.
 */
#include "game/ui/daily/GameSevenDayWindow.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"

void GameSevenDayWindow::Awake() {
  engine::Node* self = GetNode();
  // The "back" image is the inner background/Back, while the "mask" is the outer background node.
  _backgroundImg = WindowParts::Get<engine::Image>(self, "background/Back");
  _maskImg = WindowParts::Get<engine::Image>(self, "background");
  _rotateTrans = WindowParts::Node(self, "background/rotate");
  _closeBtn = WindowParts::Get<UiButton>(self, "background/Back/close");
}

void GameSevenDayWindow::Start() {
  if (engine::Image* back = _backgroundImg.Get()) {
    back->color = {1.0f, 1.0f, 1.0f, 0.0f};
    _backFade = engine::Tweens::Fade(back, 1.0f, 0.2f);
  }
  if (engine::Image* mask = _maskImg.Get()) {
    mask->SetAlpha(0.0f);
    _maskFade = engine::Tweens::Fade(mask, MaskAlpha, 0.2f);
  }
  engine::Node* rotate = _rotateTrans.Get();
  // Without a board no tween would ever complete, so the button is connected at once to keep the
  // window closable.
  if (!rotate) {
    if (UiButton* b = _closeBtn.Get()) b->onClick.AddListener([this] { OnClickClose(); });
    return;
  }
  rotate->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // The close button works once the board has landed.
  _rotate = engine::Tweens::LocalRotate(rotate, {0.0f, 0.0f, 0.0f}, 0.3f)
                .SetEase(engine::Ease::OutElastic)
                .OnComplete([this] {
                  if (UiButton* b = _closeBtn.Get()) b->onClick.AddListener([this] { OnClickClose(); });
                });
}

void GameSevenDayWindow::OnClickClose() {
  // Later presses during the 0.5 s exit would send the message again and restart the tweens.
  if (_closing) return;
  _closing = true;
  if (engine::Image* back = _backgroundImg.Get()) {
    _backFade.Kill();
    _backFade = engine::Tweens::Fade(back, 0.0f, 0.2f);
  }
  if (engine::Image* mask = _maskImg.Get()) {
    _maskFade.Kill();
    _maskFade = engine::Tweens::Fade(mask, 0.0f, 0.5f);
  }
  ExecuteMsg(MSG::OnSevenDayWindowClose);
  engine::Node* rotate = _rotateTrans.Get();
  if (!rotate) {
    CloseView();
    return;
  }
  _rotate.Kill();
  _rotate = engine::Tweens::LocalRotate(rotate, {0.0f, 0.0f, 90.0f}, 0.5f)
                .SetEase(engine::Ease::InBack)
                .OnComplete([this] { CloseView(); });
  // The move is relative, so a board at x = 20 goes to 1020, and it lasts as long as the rotation
  // that ends in CloseView.
  _move = engine::Tweens::LocalMoveX(rotate, rotate->GetTransform().LocalPosition().x + 1000.0f, 0.5f);
}

void GameSevenDayWindow::OnDestroy() {
  ViewBase::OnDestroy();
  _backFade.Kill();
  _maskFade.Kill();
  // The completion callbacks of _rotate capture `this`, so the tween must not outlive the window.
  _rotate.Kill();
  _move.Kill();
}
