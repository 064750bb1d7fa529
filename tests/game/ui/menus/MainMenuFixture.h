#pragma once
// The dialogs' UI root plus the main menu's windows, a manual wall clock, the UI root published in
// GameModel, and a recorder of posted messages.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameLocalSave.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/DialogFixture.h"
#include "game/ui/daily/RegisterDailyComponents.h"
#include "game/ui/menus/RegisterMenuComponents.h"
#include "game/ui/shop/RegisterShopComponents.h"

class MainMenuFixture : public DialogFixture {
 protected:
  // 2026-12-31 10:00 UTC, seen in UTC.
  static constexpr int64_t kStart = 1798711200000;

  void SetUp() override {
    DialogFixture::SetUp();
    // The menu reads the role and watch-advert tables, as the game's start-up has loaded them.
    GameMineModel::Ins().LoadTables();
    RegisterMatchComponents();
    RegisterMenuComponents();
    RegisterShopComponents();  // the tabs open the shop's windows
    RegisterDailyComponents();
    clock = std::make_shared<engine::ManualClock>(kStart, 0);
    engine::Clock::SetSource(clock);
    GameModel::Ins().UiRoot = uiRoot;
    // Past the tutorial unless a test says otherwise.
    GameLocalSave::SetNewRoleFinish();
    for (std::string_view msg : {MSG::OnMenuChanged, MSG::OnCloseMainUi, MSG::OnCloseMenu,
                                 MSG::OnGameLockOpen, MSG::OnPopUpdateIcon, MSG::OnLoadNewMap}) {
      const std::string name(msg);
      MsgManager::Ins().AddMsgListen(msg, CallBack(this, static_cast<int>(listened.size()),
                                                   [this, name](const MsgArgs&) { ++posted[name]; }));
      listened.push_back(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < listened.size(); ++i)
      MsgManager::Ins().RemoveMsgListen(listened[i],
                                        CallBack(this, static_cast<int>(i), [](const MsgArgs&) {}));
    ClearRoot();
    GameModel::Ins().UiRoot = nullptr;
    engine::Clock::SetSource(nullptr);
    DialogFixture::TearDown();
  }

  void ClearRoot() {
    while (uiRoot->ChildCount() > 0) {
      engine::Node::Destroy(uiRoot->Child(0));
      Frames(1);
    }
  }

  /// Texts of the tips open under the UI root, oldest first.
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (CommonTipWindow* tip : uiRoot->GetComponentsInChildren<CommonTipWindow>())
      if (engine::Node* val = tip->GetNode()->Find("background/val"))
        out.push_back(val->GetComponent<engine::Text>()->GetText());
    return out;
  }
  int Posted(std::string_view msg) const {
    auto it = posted.find(std::string(msg));
    return it == posted.end() ? 0 : it->second;
  }
  /// Runs `seconds` of game time in steps of `dt`, moving the wall clock along.
  void Play(float seconds, float dt = 0.25f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      clock->AdvanceSeconds(dt);
      scene.RunFrame(dt);
    }
  }

  std::shared_ptr<engine::ManualClock> clock;
  std::map<std::string, int> posted;
  std::vector<std::string> listened;
};
