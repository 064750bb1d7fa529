/*
 * Offers resume, replay and exit over a running round. Start binds the three buttons and pops the
 * panel in. The replay and exit clicks only open a confirmation dialog, and the round changes in
 * ConfirmReplay or ConfirmExit once the player agrees. The rest of the game learns of the choice
 * through messages, sent after this window has been told to close.
 */
#include "game/ui/menus/GamingSetWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"

namespace {

// A missing node or component is logged and gives nullptr, so the caller leaves out that one
// listener and the other buttons still work.
UiButton* BindButton(engine::Node* under, std::string_view name) {
  engine::Node* n = under ? under->Find(name) : nullptr;
  UiButton* b = n ? n->GetComponent<UiButton>() : nullptr;
  if (!b) engine::Log::Error("GamingSetWindow: no UiButton 'back/Image/{}'", name);
  return b;
}

/// A confirmation callback that does nothing once the window that asked is gone (the round may end while
/// the question is open, and the settings window closes with it).
CallBack WhileAlive(GamingSetWindow* window, int key, void (GamingSetWindow::*action)()) {
  // The handle covers a destroyed window, and the ActiveInHierarchy test covers one that still
  // exists but is hidden. In both cases the answer to the question is dropped.
  engine::Handle<GamingSetWindow> self(window);
  return CallBack(window, key, [self, action](const MsgArgs&) {
    if (GamingSetWindow* w = self.Get(); w && w->GetNode()->ActiveInHierarchy()) (w->*action)();
  });
}

}  // namespace

void GamingSetWindow::Start() {
  // Registered before the node lookup, so the window still closes at the end of a round when its
  // template lacks 'back/Image'. A win and an elimination share one handler, as both just close
  // it.
  RegisterMsg(MSG::OnGameWin, &GamingSetWindow::OnGameWin);
  RegisterMsg(MSG::OnMainRoleFail, &GamingSetWindow::OnGameWin);
  _rootTrans = GetNode()->Find("back/Image");
  engine::Node* root = _rootTrans.Get();
  if (!root) {
    engine::Log::Error("GamingSetWindow: no node 'back/Image'");
    return;
  }
  // The panel starts at scale 0 and grows to full size in 0.2 s. The tween is kept in pop_ so that
  // OnDestroy can stop it.
  root->GetTransform().SetLocalScale(engine::Vec3(0));
  pop_ = engine::Tweens::Scale(root, 1.0f, 0.2f);
  _closeBtn = BindButton(root, "closeBtn");
  _exitBtn = BindButton(root, "exitBtn");
  _replayBtn = BindButton(root, "replayBtn");
  if (UiButton* b = _closeBtn.Get()) b->onClick.AddListener([this] { CloseView(); });
  if (UiButton* b = _exitBtn.Get()) b->onClick.AddListener([this] { OnClickExit(); });
  if (UiButton* b = _replayBtn.Get()) b->onClick.AddListener([this] { OnClickReplay(); });
}

engine::Node* GamingSetWindow::DialogParent() const {
  if (engine::Node* ui = GameModel::Ins().UiRoot.Get()) return ui;
  return GetNode()->Parent();
}

void GamingSetWindow::OnClickReplay() {
  if (CommonWindow* dialog = CommonWindows::LoadCommonWindow(DialogParent()))
    dialog->OpenWindow(GameLanguageModel::Ins().GetRealLanguage("是否要重新开始游戏"), false,
                       WhileAlive(this, 1, &GamingSetWindow::ConfirmReplay), std::nullopt);
}

void GamingSetWindow::OnClickExit() {
  if (CommonWindow* dialog = CommonWindows::LoadCommonWindow(DialogParent()))
    dialog->OpenWindow(GameLanguageModel::Ins().GetRealLanguage("是否要离开游戏回到主界面"), false,
                       WhileAlive(this, 2, &GamingSetWindow::ConfirmExit), std::nullopt);
}

void GamingSetWindow::ConfirmReplay() {
  GameMineModel& mine = GameMineModel::Ins();
  // Comes before the check, so that any strength it adds already counts towards this start.
  mine.TryAddHp();
  // Too little strength leaves the round running and this window open: nothing has been spent or
  // sent at this point.
  if (mine.Strength < GameMineModel::RoundStartStrength) {
    engine::Node* parent = GetNode()->Parent();
    ComingSoon::Open(StrengthWindowPath, parent);
    // Last, so it is drawn over anything the strength window showed: it says why nothing restarted.
    CommonWindows::ShowTip(parent, "体力不足");
    return;
  }
  SdkSendManager::SendPair("Replay");
  // Strength is spent only once the replay is certain, and before the messages that start the new
  // round.
  mine.UseHp();
  CloseView();
  ExecuteMsg(MSG::OnGameReadyReplay, {MsgValue(1)});
  ExecuteMsg(MSG::OnBeginLevel);
}

void GamingSetWindow::ConfirmExit() {
  SdkSendManager::SendPair("Quite");
  GameModel& game = GameModel::Ins();
  // Both control flags go off before the map is cleared, so neither is still set while OnClearMap
  // is handled. The return to the main menu is posted last, after the clearing.
  game.RoleControl = false;
  game.AiRoleControl = false;
  CloseView();
  ExecuteMsg(MSG::OnClearMap);
  ExecuteMsg(MSG::OnBackToMainUi);
}

void GamingSetWindow::OnGameWin(const MsgArgs&) {
  CloseView();
}

void GamingSetWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // Stops the pop-in if the window goes within its 0.2 s, so the tween does not go on working on
  // the panel.
  pop_.Kill();
}
