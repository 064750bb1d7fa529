/*
 * Runs the foster window from its fade-in to its fade-out. Awake finds the parts; Start publishes
 * the window in GameModel, where the property buttons reach it, wires the buttons and messages,
 * and takes a hold on the look preview that OnDestroy gives back. Coin and gem messages lead to
 * Refresh. While fristFost is 0 the window is in its guided state, which ShowGuide, OnBack,
 * CloseHelp and CloseDetail each check for themselves.
 */
#include "game/ui/shop/FosterWindow.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/ui/shop/ShopLook.h"

void FosterWindow::Awake() {
  engine::Node* self = GetNode();
  _coinText = WindowParts::Get<engine::Text>(self, "background/coinCount/val");
  _gemText = WindowParts::Get<engine::Text>(self, "background/gemCount/val");
  _strengthText = WindowParts::Get<engine::Text>(self, "background/strength/val");
  AddStrength = WindowParts::Get<UiButton>(self, "background/strength/add");
  _tipe = WindowParts::Node(self, "GameObject");
  mask = WindowParts::Node(self, "Mask");
  _closeBtn = WindowParts::Get<UiButton>(self, "background/close");
  _helpBtn = WindowParts::Get<UiButton>(self, "helpBtn");
  _propRoot = WindowParts::Node(self, "background/props");
  _contentObj = WindowParts::Node(self, "content");
  if (engine::Node* c = _contentObj.Get()) {
    _gemBtn = WindowParts::Get<UiButton>(c, "back/gemAdd");
    _coinBtn = WindowParts::Get<UiButton>(c, "back/coinAdd");
  }
  _helpRoot = WindowParts::Node(self, "help");
  if (engine::Node* h = _helpRoot.Get()) _helpBackground = WindowParts::Node(h, "back");
  _canvasGroup = self->GetComponent<engine::CanvasGroup>();
  // Transparent from here on, so nothing shows before Start fades the window in.
  if (engine::CanvasGroup* g = _canvasGroup.Get()) g->SetAlpha(0.0f);
}

// In the guided state only the mask is switched on; the tip is left as it is, since opening the
// detail or the help may have hidden it.
void FosterWindow::ShowGuide() {
  if (GameMineModel::Ins().fristFost != 0) {
    WindowParts::Show(_tipe, false);
    WindowParts::Show(mask, false);
  } else {
    WindowParts::Show(mask, true);
  }
}

void FosterWindow::Start() {
  GameModel::Ins().FosterWindow = this;
  ShowGuide();
  ShopLook::WireAddStrength(AddStrength, GetNode()->Parent());
  Refresh();
  if (engine::CanvasGroup* g = _canvasGroup.Get()) engine::Tweens::Fade(g, 1.0f, 0.2f);
  const engine::Handle<FosterWindow> self(this);
  // Skips a button the prefab lacks, and looks the window up again at each click instead of
  // keeping a bare pointer.
  auto wire = [self](UiButton* b, void (FosterWindow::*f)()) {
    if (b)
      b->onClick.AddListener([self, f] {
        if (FosterWindow* w = self.Get()) (w->*f)();
      });
  };
  wire(_closeBtn.Get(), &FosterWindow::Close);
  wire(_helpBtn.Get(), &FosterWindow::OpenHelp);
  if (engine::Node* props = _propRoot.Get()) {
    props->GetTransform().SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(props, 1.0f, 0.2f);
  }
  // The detail panel and the help panel carry a button on their root node, so a tap on the panel's
  // root closes it.
  if (engine::Node* c = _contentObj.Get()) wire(c->GetComponent<UiButton>(), &FosterWindow::CloseDetail);
  if (engine::Node* h = _helpRoot.Get()) wire(h->GetComponent<UiButton>(), &FosterWindow::CloseHelp);
  RegisterMsg(MSG::OnUpdateCoin, &FosterWindow::Refresh);
  RegisterMsg(MSG::OnUpdateGem, &FosterWindow::Refresh);
  RegisterMsg(MSG::OnMenuChanged, &FosterWindow::OnMenuChanged);
  RegisterMsg(MSG::OnOpenGameUiMun, &FosterWindow::OnOpenGameUiMun);
  ShopLook::Relayout(GetNode());
  ShopLook::HoldPreview(GetScene(), true);
  // Remembers that a hold was taken. A window destroyed before Start has none to return, and
  // returning one anyway would lower the count that other open windows share.
  _holdsPreview = true;
  if (GameRoleShowCamera* stage = ShopLook::Preview(GetScene())) stage->ShowDefault(true);
}

void FosterWindow::OnDestroy() {
  ViewBase::OnDestroy();
  if (engine::Node* b = _helpBackground.Get()) engine::Tweens::Kill(b);
  if (engine::Node* p = _propRoot.Get()) engine::Tweens::Kill(p);
  // Another foster window may have put itself here in the meantime; its entry must not be cleared.
  if (GameModel::Ins().FosterWindow.Get() == this) GameModel::Ins().FosterWindow = nullptr;
  if (_holdsPreview) ShopLook::HoldPreview(GetScene(), false);
  _holdsPreview = false;
}

bool FosterWindow::OnBack() {
  // The guided first upgrade keeps the window: the tab bar comes back only after it.
  if (GameMineModel::Ins().fristFost == 0) return true;
  Close();
  return true;
}

void FosterWindow::Refresh(const MsgArgs&) {
  ShopLook::ShowCounters(_coinText, _gemText, _strengthText);
}

// The close button, the back key and OnMenuChanged can all arrive during the 0.2 s fade; the flag
// lets only the first of them start it.
void FosterWindow::Close() {
  if (_closing) return;
  _closing = true;
  FadeOutThenClose(_canvasGroup.Get(), 0.2f);
}

void FosterWindow::OpenHelp() {
  HideTip();
  WindowParts::Show(_helpRoot, true);
  if (engine::Node* b = _helpBackground.Get()) {
    b->GetTransform().SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(b, 1.0f, 0.2f);
  }
}

// Puts back the tip that OpenHelp hid, but only while the first upgrade is still to be made.
void FosterWindow::CloseHelp() {
  WindowParts::Show(_helpRoot, false);
  if (GameMineModel::Ins().fristFost == 0) WindowParts::Show(_tipe, true);
}

void FosterWindow::CloseDetail() {
  HideDetail();
  if (GameMineModel::Ins().fristFost == 0) HideTip();
}
