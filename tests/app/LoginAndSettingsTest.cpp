// The title screen, the main-menu settings and the in-round settings inside the whole game: the real start
// scene, every component registered, a headless app shell with its own data folder and a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/QuorvaleApp.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/menus/GamingSetWindow.h"
#include "game/ui/menus/LoginWindow.h"

namespace {

class LoginAndSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir =
        std::filesystem::temp_directory_path() /
        ("qv-login-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    app.reset();
    std::filesystem::remove_all(dataDir);
  }
  /// Starts the game; `fresh` empties the data folder first, as a first install would find it.
  void Boot(bool fresh = true, const char* clock = "2031-03-05T10:00:00+00:00") {
    app::AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.freshData = fresh;
    o.clock = clock;
    o.seed = 7;
    app.reset();
    // The profile is a process-wide singleton: each start begins from an unloaded one, as a new process
    // would.
    ResetRegistry::ResetAll();
    app = std::make_unique<app::QuorvaleApp>(o, out, err);
    app->Start();
    Run(0.2f);
  }
  /// A headless shell runs frames only while its console has work, so time passes through "wait".
  void Console(const std::string& command, float seconds) {
    app->GetConsole().Queue(command + "; wait " + std::to_string(seconds));
    while (app->Shell().Step()) {
    }
  }
  void Run(float seconds) {
    app->GetConsole().Queue("wait " + std::to_string(seconds));
    while (app->Shell().Step()) {
    }
  }
  engine::Node* Ui(const std::string& path) const { return app->UiRoot()->Find(path); }
  /// The start scene's own title screen, opened anew after the settings a test made.
  void FreshTitle() {
    engine::Node::Destroy(Ui("LoginWindow"));
    Run(0.02f);
    engine::Templates::Instantiate("Prefab/Ui/LoginWindow", app->UiRoot());
  }
  bool Showing(const std::string& window) const {
    engine::Node* n = Ui(window);
    return n && n->ActiveInHierarchy() && !n->IsDestroying();
  }
  void Tap(engine::Vec2 screen) {
    engine::Input::InjectTouchDown(0, screen);
    Run(0.02f);
    engine::Input::InjectTouchUp(0, screen);
    Run(0.3f);
  }
  void TapNode(const std::string& path) {
    engine::Node* n = Ui(path);
    ASSERT_NE(n, nullptr) << path;
    Tap(n->GetComponent<engine::RectTransform>()->ScreenRect().Center());
  }

  std::filesystem::path dataDir;
  std::ostringstream out, err;
  std::unique_ptr<app::QuorvaleApp> app;
};

TEST_F(LoginAndSettings, TheTitleScreenEntersTheMainMenuWithTheGuestProfile) {
  Boot();
  FreshTitle();
  Run(0.5f);
  engine::Node* name = Ui("LoginWindow/background/startRoot/id/name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<engine::Text>()->text, "Mine2031");

  GameLocalSave::SetNewRoleFinish();  // a returning player: the main menu does not start the tutorial
  Tap(engine::Vec2(40, static_cast<float>(engine::Input::ScreenHeight()) - 40));
  EXPECT_FALSE(Showing("LoginWindow"));
  EXPECT_TRUE(GameMineModel::Ins().Initialised());
  EXPECT_TRUE(Showing("GameMainUi")) << "the main menu opens in the title screen's place";
  EXPECT_EQ(GameLocalSave::GetInt(GameLocalSave::Key::LoginTotalCount, 0), 1);
}

TEST_F(LoginAndSettings, ASecondStartGoesFromTheTitleToTheMainMenuWithTheSavedProfile) {
  // First start: the tap enters the game, and the very first main menu sends the player into the tutorial.
  Boot();
  Run(3.5f);
  TapNode("LoginWindow/background/startRoot");
  Run(1.0f);
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 0) << "the first run plays the tutorial";
  GameMineModel::Ins().AddCoin(250);

  // Next day, same data folder: the same guest, straight to the main menu, the coins still there.
  Boot(false, "2031-03-06T09:00:00+00:00");
  Run(3.5f);
  EXPECT_EQ(Ui("LoginWindow/background/startRoot/id/name")->GetComponent<engine::Text>()->text, "Mine2031");
  TapNode("LoginWindow/background/startRoot");
  Run(1.0f);
  EXPECT_TRUE(Showing("GameMainUi")) << "no second tutorial";
  EXPECT_EQ(GameMineModel::Ins().Coin, 250);
  EXPECT_EQ(Ui("GameMainUi/back/coinCount/val")->GetComponent<engine::Text>()->text, "250");
  EXPECT_EQ(GameLocalSave::GetInt(GameLocalSave::Key::LoginTotalCount, 0), 2) << "two days with a start";
}

TEST_F(LoginAndSettings, ChoosingALanguageInTheSettingsReRendersTheWindowsBeneath) {
  Boot();
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, 0);
  FreshTitle();
  engine::Templates::Instantiate("Prefab/Ui/SetUi", app->UiRoot());
  Run(0.5f);
  engine::Text* hint = Ui("LoginWindow/background/startRoot/start")->GetComponent<engine::Text>();
  EXPECT_EQ(hint->text, "点击开始游戏");

  TapNode("SetUi/root/Dropdown");
  TapNode("Dropdown List/Item 2: English");
  EXPECT_EQ(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage), 2);
  EXPECT_EQ(hint->text, "Tap to start");
  EXPECT_EQ(Ui("SetUi/root/btns/music/label")->GetComponent<engine::Text>()->text, "Music");

  TapNode("SetUi/root/Dropdown");
  TapNode("Dropdown List/Item 0: 简体中文");
  EXPECT_EQ(hint->text, "点击开始游戏");
}

TEST_F(LoginAndSettings, TheHudSettingsLeaveARunningRoundForTheMainMenuWithoutRefund) {
  Boot();
  GameLocalSave::SetNewRoleFinish();  // past the tutorial, so the main menu stays when it opens
  Console("use-strength; level 1", 12.0f);
  ASSERT_TRUE(Showing("GameWindowUi")) << out.str();
  const int afterStart = GameMineModel::Ins().Strength;
  ASSERT_EQ(afterStart, GameMineModel::Ins().StrengthMax - GameMineModel::RoundStartStrength);

  TapNode("GameWindowUi/back/setBtn");
  ASSERT_TRUE(Showing("GamingSetWindow"));
  EXPECT_TRUE(GameModel::Ins().RoleControl) << "the round goes on under the settings";

  TapNode("GamingSetWindow/back/Image/exitBtn");
  TapNode("CommonWindow/mask/background/okBtn");
  Run(1.0f);
  EXPECT_FALSE(Showing("GamingSetWindow"));
  EXPECT_FALSE(Showing("GameWindowUi"));
  EXPECT_TRUE(Showing("GameMainUi"));
  EXPECT_FALSE(GameModel::Ins().RoleControl);
  EXPECT_FALSE(GameModel::Ins().AiRoleControl);
  EXPECT_EQ(GameMineModel::Ins().Strength, afterStart);
  EXPECT_EQ(GameLocalSave::GetStrength(), afterStart);
}

}  // namespace
