/*
 * Ties ghost, recorder and store to the messages of a round. Placing the runners sets level_ and
 * may spawn the ghost; the start signal launches it and begins a recording; the end message closes
 * the recording and may offer it to the store. level_ links the first two steps: it is -1 outside
 * a prepared race, so a start signal that does not match the prepared level is ignored.
 */
#include "game/replay/BestTimeRounds.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/CallBack.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/replay/BestTimeStore.h"
#include "game/runner/GameRoleAnimation.h"

namespace {
// One key per handler, passed to CallBack together with `this`, because lambdas cannot be compared
// with each other.
const int kPlacedKey = 0, kStartKey = 1, kEndKey = 2, kClearKey = 3;
}

BestTimeRounds& BestTimeRounds::Ins() {
  static BestTimeRounds r;
  return r;
}

void BestTimeRounds::Install(engine::Scene& scene) {
  scene_ = &scene;
  MsgManager& msgs = MsgManager::Ins();
  const std::pair<std::string_view, CallBack> listens[] = {
      {MSG::OnRolePosReset, CallBack(this, kPlacedKey, [this](const MsgArgs&) { OnRunnersPlaced(); })},
      {MSG::OnRoleCanBehaviour, CallBack(this, kStartKey, [this](const MsgArgs&) { OnStart(); })},
      {MSG::OnGameWin, CallBack(this, kEndKey, [this](const MsgArgs& a) { OnRoundEnd(a); })},
      {MSG::OnClearMap, CallBack(this, kClearKey, [this](const MsgArgs&) { Clear(); })},
  };
  for (const auto& [name, call] : listens) {
    // Removing first keeps a repeated Install from registering the same handler twice.
    msgs.RemoveMsgListen(name, call);
    msgs.AddMsgListen(name, call);
  }
}

// Emptying the handles makes Ghost() and Recorder() return nullptr at once. lastKept_ is left
// alone, so the last result can still be read after the map is cleared.
void BestTimeRounds::Clear() {
  if (BestTimeGhost* g = ghost_.Get()) engine::Node::Destroy(g->GetNode());
  if (engine::Node* n = recorderNode_.Get()) engine::Node::Destroy(n);
  ghost_ = {};
  recorder_ = {};
  recorderNode_ = {};
  level_ = -1;
}

void BestTimeRounds::OnRunnersPlaced() {
  // Placing the runners again replaces the old ghost instead of adding a second one.
  Clear();
  const GameModel& model = GameModel::Ins();
  if (!scene_ || !model.IsRaceLevel(model.LevelCurrent) || !GameMineModel::Ins().MineTrans) return;
  // Set before the ghost setting is checked: with the ghost switched off, the run is still
  // recorded and can become the best.
  level_ = model.LevelCurrent;
  if (!GamePlayerSettings::BestTimeGhost()) return;
  if (auto run = BestTimeStore::Load(level_)) ghost_ = BestTimeGhost::Spawn(*scene_, std::move(*run));
}

void BestTimeRounds::OnStart() {
  const GameModel& model = GameModel::Ins();
  engine::Node* player = GameMineModel::Ins().MineTrans.Get();
  if (level_ != model.LevelCurrent || !player || !scene_) return;
  if (BestTimeGhost* g = ghost_.Get()) g->Go();
  // The level's best before this round: the round's own result is saved before the run is offered.
  bestBefore_ = GameLocalSave::GetGameLevel(
      std::string(GameLocalSave::Key::GameLevelWinTime) + std::to_string(level_), 999);
  engine::Node* node = scene_->CreateNode("BestTimeRecorder");
  auto* rec = node->AddComponent<BestTimeRecorder>();
  // The animator's node is preferred because it is the visible model. Without one, the player's
  // own node is followed and samples keep state 0.
  engine::Node* look = player;
  engine::Animator* animator = nullptr;
  if (auto* anim = player->GetComponent<GameRoleAnimation>(); anim && anim->RoleAnimator) {
    animator = anim->RoleAnimator.Get();
    look = animator->GetNode();
  }
  rec->Watch(look, animator);
  const GameMineModel& mine = GameMineModel::Ins();
  BestTimeRun header;
  header.level = level_;
  header.roleId = mine.CurrentRoleId;
  header.skinId = mine.CurrentSkinId;
  header.colorId = mine.CurrentColorId;
  rec->Begin(std::move(header));
  recorder_ = rec;
  recorderNode_ = node;
}

void BestTimeRounds::OnRoundEnd(const MsgArgs& args) {
  BestTimeRecorder* rec = recorder_.Get();
  // Finish ends the recording, so a repeated message returns here and cannot offer the run twice.
  if (!rec || !rec->Recording()) return;
  const GameModel& model = GameModel::Ins();
  const bool finished =
      !args.empty() && args[0].IsInt() && args[0].AsInt() == model.RoleId && model.CurrentSelfWinNum > 0;
  // A start at 10000 and a win at 52340 give 42340 ms. The clamp is done in 64 bits, before the
  // narrowing to int, and turns a win time earlier than the start into 0.
  const int64_t ms = model.CurrentSelfWinTime.unixMillis - model.EveryGameStartTime.unixMillis;
  const BestTimeRun run =
      rec->Finish(static_cast<int>(std::clamp<int64_t>(ms, 0, BestTimeRun::MaxSeconds * 1000)));
  // Reset before the early return, so that an unfinished or practice round does not report the
  // previous round's result.
  lastKept_ = false;
  if (!finished || model.PracticeRound) return;
  const int seconds =
      static_cast<int>(GameModel::WholeSeconds(model.EveryGameStartTime, model.CurrentSelfWinTime));
  lastKept_ = BestTimeStore::Offer(run, seconds, bestBefore_);
}
