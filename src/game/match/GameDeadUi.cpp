/*
 * Runs the pause after an elimination and the two ways out of it. Awake finds the buttons and sets
 * the captions, then Start stops time and connects the clicks. A watched video leads to Revive,
 * which puts the runner back into the same round, while OnClickReplay starts the level again or,
 * without enough strength, returns to the main menu. Both share _done, so whichever finishes first
 * shuts out the other.
 */
#include "game/match/GameDeadUi.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/MSG.h"
#include "game/match/DynamicComponent.h"
#include "game/match/GameModel.h"
#include "game/match/ResultText.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindows.h"

void GameDeadUi::Awake() {
  engine::Node* self = GetNode();
  if (engine::Node* n = self->Find("back/Image/watch")) _watch = n->GetComponent<UiButton>();
  if (engine::Node* n = self->Find("back/Image/no")) _replay = n->GetComponent<UiButton>();
  if (!_watch || !_replay)
    engine::Log::Error("GameDeadUi: the template lacks back/Image/watch or back/Image/no");
  ResultText::Localise(self, "back/Image/TitleBar/Text", "你被淘汰了");
  ResultText::Localise(self, "back/Image/tip", "观看视频可以复活继续比赛");
  ResultText::Localise(self, "back/Image/watch/Text", "复活");
  ResultText::Localise(self, "back/Image/no/Text", "重新开始");
}

void GameDeadUi::Start() {
  // Revive and OnClickReplay set the scale back to 1; another way of closing this window must do
  // so too, or the game stays frozen.
  engine::Time::SetTimeScale(0.0f);
  if (_watch) _watch->onClick.AddListener([this] { OnClickWatch(); });
  if (_replay) _replay->onClick.AddListener([this] { OnClickReplay(); });
}

void GameDeadUi::OnClickWatch() {
  // _done is only tested here and set in Revive, so an unpaid video leaves both buttons working.
  if (_done) return;
  CommonWindows::ShowVideoOrTip(GetNode()->Parent(), CallBack(this, 1, [this](const MsgArgs&) { Revive(); }),
                                this);
}

void GameDeadUi::Revive() {
  // Tested again because the reward arrives later, when a replay may already have been chosen.
  if (_done) return;
  _done = true;
  GameMineModel& mine = GameMineModel::Ins();
  if (engine::Node* runner = mine.MineTrans.Get()) {
    // The runner's present position is the fallback when the controller or its LifePoint cannot be
    // read.
    engine::Vec3 point = runner->GetTransform().Position();
    // The controller belongs to the runner layer above this one; its respawn point is read as a field.
    if (engine::Component* control = DynamicComponent::Find(*runner, "GameRoleContorll"))
      if (auto lifePoint = ResultText::ReadVec3(*control, "LifePoint")) point = *lifePoint;
    runner->GetTransform().SetPosition(point + engine::Vec3(0, 1, 0));
    if (auto* body = runner->GetComponent<engine::RigidBody>()) {
      body->SetUseGravity(true);
      // Clears the speed gained in the fall, which would otherwise carry on from the respawn
      // point.
      body->SetVelocity(engine::Vec3(0));
    }
  }
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayAudio("GameRelife");
  GameModel::Ins().RoleControl = true;
  CloseView();
  engine::Time::SetTimeScale(1.0f);
}

void GameDeadUi::OnClickReplay() {
  if (_done) return;
  engine::Time::SetTimeScale(1.0f);
  GameMineModel& mine = GameMineModel::Ins();
  // Comes before the check so that any strength it grants counts: 9 is refused, 10 is enough.
  mine.TryAddHp();
  if (mine.Strength < ReplayStrength) {
    engine::Node* parent = GetNode()->Parent();
    // New windows go under the parent, since this window's own node is about to be destroyed.
    WindowOpener::TryOpen("Prefab/Ui/StrengthWindow", parent);
    CommonWindows::ShowTip(parent, "体力不足");
    _done = true;
    CloseView();
    ExecuteMsg(MSG::OnBackToMainUi);
    return;
  }
  SdkSendManager::SendEvent("Replay T");
  // "Replay T" goes out at each paid replay, "Replay P" only while its key is not yet stored.
  if (!GameLocalSave::HasMsgKey("Replay P")) {
    GameLocalSave::SetMsgKey("Replay P");
    SdkSendManager::SendEvent("Replay P");
  }
  mine.UseHp();
  _done = true;
  CloseView();
  ExecuteMsg(MSG::OnGameReadyReplay, {MsgValue(1)});
  ExecuteMsg(MSG::OnBeginLevel);
}
