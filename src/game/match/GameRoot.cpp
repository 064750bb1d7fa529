#include "game/match/GameRoot.h"

#include "game/match/GameResultWindow.h"

#include <exception>

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/GameHooks.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/ResetRegistry.h"
#include "game/core/Utils.h"
#include "game/core/ViewBase.h"
#include "game/match/DynamicComponent.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/match/GameWindowUi.h"
#include "game/match/LoadingWindow.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/SdkSendManager.h"
#include "game/services/SocialSdk.h"
#include "game/ui/common/BackAction.h"
#include "game/ui/common/CommonWindows.h"

namespace {
// The round's end: the result window over the podium, which stands in front of the camera's start pose.
GameResultWindow* OpenResultWindow(engine::Node* uiRoot, engine::Node* camera, const engine::Vec3& home,
                                   const engine::Quat& homeRotation) {
  GameResultWindow* result = GameResultWindow::Open(uiRoot);
  if (result && camera) camera->GetTransform().SetPositionAndRotation(home, homeRotation);
  return result;
}
}  // namespace

engine::Handle<engine::Node> GameRoot::CameraObj;

namespace {

std::string& Outcome() {
  static std::string outcome = "none";
  return outcome;
}

void ShowLookOn(engine::Node& model, const RandomSkinData& look) {
  if (const auto& show = GameHooks::Ins().ShowLook) {
    show(model, look);
    return;
  }
  // Without the runner layer, the look component's layout: one model child per role id. A model without it is
  // left alone.
  const std::string wanted = std::to_string(look.RoleId);
  if (!model.Find(wanted)) return;
  for (size_t i = 0; i < model.ChildCount(); ++i) model.Child(i)->SetActive(model.Child(i)->Name() == wanted);
}

void Trigger(engine::Node& model, std::string_view trigger) {
  if (auto* animator = model.GetComponentInChildren<engine::Animator>()) animator->SetTrigger(trigger);
}

// A look drawn like the menus' random look (role families 1 to 3), for a podium place nobody earned.
RandomSkinData AnyLook() {
  RandomSkinData look;
  look.RoleId = 1000 * engine::Random::Range(1, 4);
  look.ColorId = "00" + std::to_string(engine::Random::Range(1, 4));
  return look;
}

}  // namespace

const std::string& GameRoot::LastOutcome() {
  return Outcome();
}

void GameRoot::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("GameScene", GameScene);
  v.Visit("UiRoot", UiRoot);
  v.Visit("WinShowObj", WinShowObj);
  v.Visit("RoleContainer", RoleContainer);
  v.Visit("MainCamera", MainCamera);
  v.Visit("Load", Load);
}

std::string GameRoot::ControllerFor(int level) {
  if (LevelRules::IsModeRound(level, LevelKind::Memory)) return "SpecialAi";
  if (LevelRules::IsModeRound(level, LevelKind::Hive)) return "BeeAi";
  if (LevelRules::IsModeRound(level, LevelKind::Ghost)) return "NpcAi";
  return "GameAiFool";
}

int GameRoot::GetWinNum(int p, int level) {
  if (p == 1) return 3;
  if (LevelRules::IsBig(level)) return (p == 2 || p == 3) ? 2 : 1;
  return p == 2 ? 2 : 1;
}

void GameRoot::Awake() {
  GameLanguageModel& language = GameLanguageModel::Ins();
  try {
    language.LoadTxtToDic();
    language.LoadName();
  } catch (const std::exception& e) {
    // The round still works without translations; every text then shows its key.
    engine::Log::Error("GameRoot: localisation failed to load: {}", e.what());
  }
  GameModel::Ins().InitLanguage();
  if (SocialSdk::IsInitialised()) {
    SocialSdk::ActivateApp();
  } else {
    SocialSdk::Initialise([] {
      if (SocialSdk::IsInitialised())
        SocialSdk::ActivateApp();
      else
        engine::Log::Warn("GameRoot: the social service did not initialise");
    });
  }
  CameraObj = MainCamera;
  // Published here already (and again in the first frame) so that a round can be asked for before the
  // scene's first frame, as the console does at start-up.
  GameModel::Ins().UiRoot = UiRoot;
  if (MainCamera) {
    _cameraHome = MainCamera->GetTransform().Position();
    _cameraHomeRotation = MainCamera->GetTransform().Rotation();
  }
  PromoteSceneRoots();
}

void GameRoot::PromoteSceneRoots() {
  // One template holds the whole scene under this node, but the level root and the display stages are
  // addressed by scene paths from the top ("MainShow/RoleShow", "world/<level>/..."): lift them up.
  for (const char* name : {"world", "MainShow", "NormalShow", "PopShowRoot"}) {
    engine::Node* n = GetNode()->Find(name);
    if (n && n->Parent() == GetNode()) n->SetParent(nullptr, true);
    if (n && std::string_view(name) != "world") _stages.emplace_back(n);
  }
}

void GameRoot::Update() {
  if (engine::Input::GetButtonDown("Cancel")) BackAction::Run(UiRoot.Get());
}

void GameRoot::Start() {
  GameModel::Ins().UiRoot = UiRoot;
  RegisterMsg(MSG::OnSpecialAiRoleFail, &GameRoot::OnAiRoleFail);
  RegisterMsg(MSG::OnLoadNewMap, &GameRoot::OnGameStart);
  RegisterMsg(MSG::OnGameWin, &GameRoot::OnGameWin);
  RegisterMsg(MSG::OnBeginLevel, &GameRoot::OnBeginLevel);
  RegisterMsg(MSG::OnClearMap, &GameRoot::OnClearMap);
  RegisterMsg(MSG::OnShowWinRoles, &GameRoot::OnShowWinRoles);
  RegisterMsg(MSG::OnCloseWinRoles, &GameRoot::OnCloseWinRoles);
  // The player's own fall-out ends a round without "OnGameWin"; the console's outcome must hear it too.
  RegisterMsg(MSG::OnMainRoleFail, CallBack(this, 100, [](const MsgArgs&) { Outcome() = "fail"; }));
  engine::Time::SetTargetFrameRate(60);
  GamePlayerSettings::Apply();  // the player's keys, the 30 fps battery setting, reduced motion
  if (WinShowObj) WinShowObj->SetActive(false);
}

void GameRoot::OnGameStart(const MsgArgs& args) {
  GameModel& model = GameModel::Ins();
  if (Load) Outcome() = "running";  // the root that loads the level owns the round's outcome
  ExecuteMsg(MSG::OnClearMap);
  ResetRegistry::NewRound();
  if (!GameScene) throw std::logic_error("GameRoot: GameScene is not set in the scene");
  GameScene->SetActive(true);
  // The menu display stages stand in front of the start camera: out of the way while a round runs.
  _stageShown.assign(_stages.size(), false);
  for (size_t i = 0; i < _stages.size(); ++i)
    if (engine::Node* stage = _stages[i].Get()) {
      _stageShown[i] = stage->ActiveSelf();
      stage->SetActive(false);
    }
  _stagesHidden = true;
  if (!args.empty()) {
    model.CurrentHaveRoleCount = 23;
    model.SpecialList.clear();
  }
  if (!Load) return;

  model.InitRoleWin();
  Utils::ClearChild(GameScene.Get());
  const int level = model.LevelCurrent;
  // Practice exists for the special rounds only; any other round is a real one.
  if (!LevelRules::IsSpecial(level)) model.PracticeRound = false;
  model.IsSpecialLevel = LevelRules::IsModeRound(level, LevelKind::Memory);
  // The two harder ghost-chase arenas have a hive-fall floor too.
  model.IsBeeLevel = LevelRules::IsModeRound(level, LevelKind::Hive) ||
                     (LevelRules::IsModeRound(level, LevelKind::Ghost) && level != LevelRules::FirstGhost);

  try {
    Utils::LoadMap(level, GameScene.Get());
    LoadRoleAndCamera();
    LoadAi();
    Utils::LoadAudio(GameWindowUi::RaceMusic(level), true);  // decoded now, not on the round's "go"
  } catch (const std::exception& e) {
    AbandonUnloadableLevel(level, e.what());
    return;
  }

  GameMineModel& mine = GameMineModel::Ins();
  mine.KeepRoundStartSpend();
  mine.CurrentReCount = 0;
  mine.RandomPosIndex(level);

  if (!DynamicComponent::IsRegistered(ControllerFor(level))) PlaceAiWithoutController();

  const bool firstRun = !args.empty() && args[0].IsInt() && args[0].AsInt() == 1;
  ExecuteMsg(MSG::OnRolePosReset, firstRun ? MsgArgs{1} : MsgArgs{});
  StartSequence([](GameRoot* self) -> engine::Sequence {
    co_await engine::WaitFrames(1);
    self->ExecuteMsg(MSG::OnBeginCameraEffect);
  }(this));
}

void GameRoot::LoadRoleAndCamera() {
  const int level = GameModel::Ins().LevelCurrent;
  const bool ghost = LevelRules::IsModeRound(level, LevelKind::Ghost);
  engine::Node* role = Utils::LoadRole(RoleContainer.Get());
  GameMineModel::Ins().MineTrans = role;
  DynamicComponent::Add(*role, ghost ? "GhostContorll" : "GameRoleContorll");
  if (!MainCamera) return;
  if (engine::Component* follow =
          DynamicComponent::Add(*MainCamera, ghost ? "GhostCameraFllow" : "GameCameraFollow"))
    if (!DynamicComponent::SetRef(*follow, "Target", role))
      engine::Log::Warn("GameRoot: the camera follower has no \"Target\" field");
}

void GameRoot::LoadAi() {
  GameModel& model = GameModel::Ins();
  model.AllAiTrans.clear();
  if (model.LevelCurrent == 0) return;
  const std::string controller = ControllerFor(model.LevelCurrent);
  const bool hasController = DynamicComponent::IsRegistered(controller);
  for (int n = 0; n <= model.MaxAiLoadCount - 2; ++n) {
    engine::Node* ai = Utils::LoadAi(RoleContainer.Get());
    ai->SetName(std::to_string(n));
    if (engine::Component* c = DynamicComponent::Add(*ai, controller)) DynamicComponent::SetInt(*c, "Id", n);
    model.AllAiTrans.emplace_back(ai);
    if (!hasController) {
      // Until the mode's controller exists the runner stands, wearing its look, on the slot the controller
      // would give it (placed once the player's slot is drawn, see PlaceAiWithoutController).
      if (auto it = model.AiRandomSkin.find(n); it != model.AiRandomSkin.end()) ShowLookOn(*ai, it->second);
    }
  }
  // The ghost point lists belong to the ghost-chase layer, which rebuilds them when it loads its arena.
}

void GameRoot::PlaceAiWithoutController() {
  const GameModel& model = GameModel::Ins();
  const int playerSlot = GameMineModel::Ins().RolePosIndex;
  for (size_t i = 0; i < model.AllAiTrans.size(); ++i) {
    engine::Node* ai = model.AllAiTrans[i].Get();
    if (!ai) continue;
    const int slot = LevelRules::ComputerSlot(static_cast<int>(i), playerSlot, model.MaxAiLoadCount);
    engine::Node* row = FindInLevel(LevelRules::StartRowPath(slot));
    if (!row) continue;
    ai->SetParent(row, true);
    ai->GetTransform().SetLocalPosition(LevelRules::StartLocalPosition(slot));
  }
}

engine::Node* GameRoot::FindInLevel(const std::string& path) const {
  if (!GameScene) return nullptr;
  for (size_t i = 0; i < GameScene->ChildCount(); ++i) {
    engine::Node* level = GameScene->Child(i);
    if (level->IsDestroying()) continue;
    if (engine::Node* found = level->Find(path)) return found;
  }
  return GetScene().FindPath(path);
}

void GameRoot::OnClearMap(const MsgArgs&) {
  if (GameScene) Utils::ClearChild(GameScene.Get());
  if (_stagesHidden) {
    for (size_t i = 0; i < _stages.size() && i < _stageShown.size(); ++i)
      if (engine::Node* stage = _stages[i].Get()) stage->SetActive(_stageShown[i]);
    _stagesHidden = false;
  }
  // Runners normally remove themselves through their controllers; a runner without one would stay behind.
  GameModel& model = GameModel::Ins();
  const std::string controller = ControllerFor(model.LevelCurrent);
  if (!DynamicComponent::IsRegistered(controller))
    for (auto& ai : model.AllAiTrans)
      if (ai) engine::Node::Destroy(ai.Get());
  if (engine::Node* role = GameMineModel::Ins().MineTrans.Get())
    if (!DynamicComponent::IsRegistered("GameRoleContorll") &&
        !DynamicComponent::IsRegistered("GhostContorll"))
      engine::Node::Destroy(role);
}

void GameRoot::OnAiRoleFail(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  --model.CurrentHaveRoleCount;
  if (model.CurrentHaveRoleCount <= 0) {
    model.CurrentSelfWinNum = 1;
    model.CurrentSelfWinTime = engine::Clock::Now();
    ExecuteMsg(MSG::OnGameWin, {model.RoleId});
  }
}

void GameRoot::OnGameWin(const MsgArgs& args) {
  // Stars, best placing and time, coins, experience and level of the round: one commit for the lot.
  SaveTransaction roundEnd;
  GameModel& model = GameModel::Ins();
  const int id = args.at(0).AsInt();
  const int level = model.LevelCurrent;
  if (id != model.RoleId) {
    Outcome() = "fail";
    if (GameResultWindow* result =
            OpenResultWindow(UiRoot.Get(), MainCamera.Get(), _cameraHome, _cameraHomeRotation)) {
      result->SetFail();
      return;
    }
    EndRoundSafely(
        fmt::format("GameResultWindow.SetFail() (level {}, round ended for runner {})", level, id));
    return;
  }
  const int placing = model.CurrentSelfWinNum;
  // A practice round leaves the saved stars and bests alone; its result window pays nothing.
  if (!model.PracticeRound) model.SaveGameLevel(placing);
  const auto& rewards = GameMineModel::Ins().LevelRewardConfigs;
  if (auto it = rewards.find(std::to_string(level)); it != rewards.end()) {
    Outcome() = "win";
    const LevelRewardConfig& r = it->second;
    if (GameResultWindow* result =
            OpenResultWindow(UiRoot.Get(), MainCamera.Get(), _cameraHome, _cameraHomeRotation)) {
      result->SetWin(r.Coin, r.Exp, r.Gem, GetWinNum(placing, level));
      return;
    }
    EndRoundSafely(
        fmt::format("GameResultWindow.SetWin(coin {}, exp {}, gem {}, star {}) (level {}, placing {})",
                    r.Coin, r.Exp, r.Gem, GetWinNum(placing, level), level, placing));
    return;
  }
  if (level == 0) {
    Outcome() = "tutorial";
    SdkSendManager::SendEvent("helpstage");
    // The menu opens under the window root: this node sits at the scene's top level, outside any canvas.
    engine::Node* menuParent = model.UiRoot.Get();
    LoadingWindow* loading = nullptr;
    if (engine::Node* n = WindowOpener::TryOpen("Prefab/Ui/LoadingWindow", model.UiRoot.Get()))
      loading = n->GetComponent<LoadingWindow>();
    auto openMenu = [menuParent](const MsgArgs&) {
      if (!WindowOpener::TryOpen("Prefab/Ui/GameMainUi", menuParent))
        engine::Log::Info("GameRoot: the tutorial is over; the main menu would open now");
    };
    if (loading)
      loading->SetCall(CallBack(this, 1, openMenu), false, false);
    else
      openMenu({});
    return;
  }
  Outcome() = "win";
  engine::Log::Info(
      "GameRoot: level {} won with placing {}; it has no reward entry, so no result window opens", level,
      placing);
}

void GameRoot::AbandonUnloadableLevel(int level, const std::string& why) {
  engine::Log::Error("GameRoot: level {} could not be loaded, back to the menu: {}", level, why);
  Outcome() = "load failed";
  if (GameScene) Utils::ClearChild(GameScene.Get());
  if (RoleContainer) Utils::ClearChild(RoleContainer.Get());
  GameModel::Ins().AllAiTrans.clear();
  GameMineModel::Ins().MineTrans = {};
  GameMineModel::Ins().RefundRoundStartSpend();
  if (MainCamera) MainCamera->GetTransform().SetPositionAndRotation(_cameraHome, _cameraHomeRotation);
  engine::Node* ui = UiRoot.Get();
  if (!ui) return;
  // The round's own windows go; the menu opens with a notice that stays long enough to be read.
  for (const char* round : {"GameWindowUi", "LoadingWindow"})
    if (engine::Node* w = ui->Find(round)) engine::Node::Destroy(w);
  WindowOpener::TryOpen("Prefab/Ui/GameMainUi", ui);
  CommonWindows::ShowTip(ui, LoadFailedKey, 3.0f);
}

void GameRoot::EndRoundSafely(const std::string& wouldOpen) {
  const GameModel& model = GameModel::Ins();
  engine::Log::Info("GameRoot: round over: level {}, outcome {}, placing {}, time {} s; would open {}",
                    model.LevelCurrent, Outcome(), model.CurrentSelfWinNum,
                    model.CurrentSelfWinNum > 0
                        ? GameModel::WholeSeconds(model.EveryGameStartTime, model.CurrentSelfWinTime)
                        : 0,
                    wouldOpen);
  // The result window clears the finished level from its first frame on and leads back to the menus.
  StartSequence([](GameRoot* self) -> engine::Sequence {
    co_await engine::WaitFrames(1);
    self->ExecuteMsg(MSG::OnClearMap);
    // Back to the menus' view: the display stages stand in front of the camera's start pose.
    if (self->MainCamera)
      self->MainCamera->GetTransform().SetPositionAndRotation(self->_cameraHome, self->_cameraHomeRotation);
    WindowOpener::TryOpen("Prefab/Ui/GameMainUi", self->UiRoot.Get());
  }(this));
}

void GameRoot::OnBeginLevel(const MsgArgs&) {
  const GameModel& model = GameModel::Ins();
  if (LevelRules::IsSpecial(model.LevelCurrent))
    ExecuteMsg(MSG::OnLoadNewMap, {2});
  else if (model.LevelCurrent > model.LevelEnd4)
    ExecuteMsg(MSG::OnBackToMainUi);
  else
    ExecuteMsg(MSG::OnLoadNewMap);
}

void GameRoot::OnShowWinRoles(const MsgArgs&) {
  if (!WinShowObj) return;
  WinShowObj->SetActive(true);
  const GameModel& model = GameModel::Ins();
  const GameMineModel& mine = GameMineModel::Ins();
  for (int k = 1; k <= 3; ++k) {
    engine::Node* place = WinShowObj->Find(std::to_string(k));
    if (!place) continue;
    RandomSkinData look;
    const size_t i = static_cast<size_t>(k - 1);
    if (k == model.CurrentSelfWinNum) {
      look = {mine.CurrentRoleId, mine.CurrentSkinId, mine.CurrentColorId};
    } else if (i < model.WinIds.size() && model.AiRandomSkin.count(model.WinIds[i])) {
      // The runner wore its drawn look, so the look is read from the draw rather than from the runner's
      // model, which the finished level may already have removed.
      look = model.AiRandomSkin.at(model.WinIds[i]);
    } else if (auto it = model.AiRandomSkin.find(k - 1); it != model.AiRandomSkin.end()) {
      look = it->second;
    } else {
      look = AnyLook();
    }
    ShowLookOn(*place, look);
    Trigger(*place, k == 1 ? "Win" : "Fail");
  }
}

void GameRoot::OnCloseWinRoles(const MsgArgs&) {
  if (WinShowObj) WinShowObj->SetActive(false);
}
