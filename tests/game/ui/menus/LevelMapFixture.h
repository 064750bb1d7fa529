#pragma once
// The real level map template on the dialogs' UI root: the menus and the match windows registered, the
// UI root published in GameModel, a manual wall clock, a profile at player level 1 with full strength and
// no lock or box tables (a test adds the entries it is about), and a recorder of the round messages.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameLocalSave.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/DialogFixture.h"
#include "game/ui/daily/RegisterDailyComponents.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/RegisterMenuComponents.h"

class LevelMapFixture : public DialogFixture {
 protected:
  static constexpr int64_t kStart = 1798711200000;  // 2026-12-31 10:00 UTC

  void SetUp() override {
    DialogFixture::SetUp();
    RegisterMatchComponents();
    RegisterMenuComponents();
    RegisterDailyComponents();
    clock = std::make_shared<engine::ManualClock>(kStart, 0);
    engine::Clock::SetSource(clock);
    GameModel::Ins().UiRoot = uiRoot;
    GameMineModel& mine = GameMineModel::Ins();
    mine.LevelLockConfigs.clear();
    mine.LevelStarBoxRewardConfigs.clear();
    mine.CurrentLv = 1;
    mine.Strength = 100;
    for (std::string_view msg : {MSG::OnCloseMainUi, MSG::OnCloseMapUi, MSG::OnLoadNewMap}) {
      const std::string name(msg);
      MsgManager::Ins().AddMsgListen(msg,
                                     CallBack(this, static_cast<int>(listened.size()),
                                              [this, name](const MsgArgs& a) { posted[name].push_back(a); }));
      listened.push_back(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < listened.size(); ++i)
      MsgManager::Ins().RemoveMsgListen(listened[i],
                                        CallBack(this, static_cast<int>(i), [](const MsgArgs&) {}));
    while (uiRoot->ChildCount() > 0) {
      engine::Node::Destroy(uiRoot->Child(0));
      Frames(1);
    }
    engine::Clock::SetSource(nullptr);
    DialogFixture::TearDown();
  }

  GameMapUi* OpenMap() {
    GameMapUi* map = Utils::LoadView<GameMapUi>("Prefab/Ui/GameMapUi", uiRoot);
    EXPECT_NE(map, nullptr);
    Frames(2);
    return map;
  }
  void CloseMaps() {
    for (GameMapUi* m : uiRoot->GetComponentsInChildren<GameMapUi>(true)) engine::Node::Destroy(m->GetNode());
    Frames(1);
  }
  static void SaveStars(int level, int stars) {
    GameLocalSave::SetGameLevel(std::string(GameLocalSave::Key::GameLevelStar) + std::to_string(level),
                                stars);
  }
  static void SaveReached(int level) {
    GameLocalSave::SetGameLevel(GameLocalSave::Key::GameLevelClearMax, level);
  }

  static engine::Node* At(GameMapUi* map, const std::string& path) {
    engine::Node* n = map->GetNode()->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  static std::string TextAt(GameMapUi* map, const std::string& path) {
    engine::Node* n = At(map, path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  /// The card of a race level, found in its chapter panel.
  static engine::Node* Card(GameMapUi* map, int level) {
    const char* panel = level <= 30   ? "normal"
                        : level <= 40 ? "normal2"
                        : level <= 60 ? "normal3"
                                      : "normal4";
    engine::Node* content = At(map, std::string("background/") + panel + "/normal/viewport/content");
    engine::Node* card = content ? content->FindDeep(std::to_string(level)) : nullptr;
    EXPECT_NE(card, nullptr) << "card " << level;
    return card;
  }
  static constexpr const char* kTabs = "background/back2/title/viewport/content/";

  /// Taps the centre of `n` as laid out now (the tab column is a layout group).
  void TapNode(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    Tap(ScreenOf(n).Center());
  }
  engine::UiRect ScreenOf(engine::Node* n) {
    engine::LayoutRebuilder::RebuildAll(scene);
    return n->GetComponent<engine::RectTransform>()->ScreenRect();
  }
  /// Opens the popup from a card's look and lets its pop-in finish.
  void OpenPopup(engine::Node* look) {
    TapNode(look);
    Frames(3);
  }

  /// Texts of the tips open under the UI root, oldest first.
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (CommonTipWindow* tip : uiRoot->GetComponentsInChildren<CommonTipWindow>())
      out.push_back(tip->ContentText());
    return out;
  }
  const CommonTipWindow* LastTip() const {
    const auto tips = uiRoot->GetComponentsInChildren<CommonTipWindow>();
    return tips.empty() ? nullptr : tips.back();
  }
  void ClearTips() {
    for (CommonTipWindow* tip : uiRoot->GetComponentsInChildren<CommonTipWindow>(true))
      engine::Node::Destroy(tip->GetNode());
    Frames(1);
  }

  std::shared_ptr<engine::ManualClock> clock;
  std::vector<std::string> listened;
  std::map<std::string, std::vector<MsgArgs>> posted;
};
