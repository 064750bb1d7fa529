// Draws the elimination window and both forms of the result window through the GL renderer over the
// showcase course, at 16:9 and 4:3, and writes the pictures to build/test-output/results/ for a person to
// look at. Checks that each picture differs from the bare scene where the window is.
// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24" (skipped otherwise).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/Utils.h"
#include "game/match/GameDeadUi.h"
#include "game/match/GameModel.h"
#include "game/match/GameResultWindow.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/common/CommonWindows.h"
#include "support/ScreenshotSupport.h"

namespace {

TEST(ResultScreenshot, WindowsDrawAtSixteenNineAndFourThree) {
  std::string why;
  const std::unique_ptr<engine::SdlDisplay> display = testsupport::OpenHiddenDisplay(why);
  if (!display) GTEST_SKIP() << why;
  engine::RegisterUiComponents();
  RegisterGameCoreComponents();
  RegisterCommonWindowComponents();
  RegisterMatchComponents();
  // The save lives in memory, so the shots neither read nor change a player's stored profile.
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
  GameMineModel::Ins().ResetForTests();
  GameModel::Ins().ResetForTests();
  GameLanguageModel::Ins().LoadTxtToDic();
  GameLanguageModel::Ins().LoadName();
  engine::RewardedVideo::Reset();
  AdPlayerManager::ResetForTests();
  GameLocalSave::SetRegisterAndLogin(GameLocalSave::Key::RoleName, "Quinn");
  // The key ends in the level id that finished() sets, so the windows find a best time for the
  // level they show.
  GameLocalSave::SetGameLevel("GameLevelWinTimeKey_7", 52);
  {
    // The scene lives in its own block so that it is destroyed before the models and the store are
    // reset below.
    engine::Scene s;
    engine::Node* uiRoot = s.CreateNode("UiRoot");
    uiRoot->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::RectTransform::Of(*uiRoot);
    s.GetOrAddSystem<engine::EventSystem>();
    s.GetOrAddSystem<engine::TweenSystem>();
    engine::RenderShowcase::Build(s, {8, 120, false});
    s.CreateNode("Ads")->AddComponent<AdPlayerManager>();
    GameModel::Ins().UiRoot = uiRoot;
    auto& rs = s.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl));
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) s.RunFrame(0.05f);
    };
    // Puts a finished round into the model, p being the player's place and 0 standing for a lost
    // round. The times are unix milliseconds: the player arrives 48 s after the start and one
    // computer runner after 41 s, which fits second place.
    auto finished = [](int p) {
      GameModel& m = GameModel::Ins();
      m.LevelCurrent = 7;
      m.CurrentSelfWinNum = p;
      m.EveryGameStartTime = engine::DateTime{1'800'000'000'000};
      m.CurrentSelfWinTime = engine::DateTime{1'800'000'000'000 + 48'000};
      // Assigned, not appended, so arrivals do not pile up from one shot to the next.
      m.WinTimes = {engine::DateTime{1'800'000'000'000 + 41'000}};
    };
    const std::filesystem::path dir = "build/test-output/results";
    std::filesystem::create_directories(dir);
    const struct {
      const char* name;
      std::function<void(engine::Node*)> open;
      float seconds;
    } shots[] = {
        {"dead", [](engine::Node* root) { Utils::LoadView<GameDeadUi>("Prefab/Ui/GameDeadUi", root); }, 0.5f},
        {"win",
         [&](engine::Node* root) {
           // The model is filled before the window opens, because the result form takes its level,
           // place and times from there.
           finished(2);
           GameResultWindow::Open(root)->SetWin(100, 60, 0, 2);
           // The result behind the advert offer, as a player sees it after the offer.
         },
         0.5f},
        {"win-offer",
         [&](engine::Node* root) {
           // The same round as "win", but here the offer stays. Its decline link appears after 3
           // s, so waiting 3.6 s brings the link into the picture.
           finished(2);
           GameResultWindow::Open(root)->SetWin(100, 60, 0, 2);
         },
         3.6f},
        {"fail",
         [&](engine::Node* root) {
           finished(0);
           GameResultWindow::Open(root)->SetFail();
         },
         0.5f},
    };
    const struct {
      const char* tag;
      int w, h;
    } sizes[] = {{"1920x1080", 1920, 1080}, {"1440x1080", 1440, 1080}};
    for (const auto& size : sizes) {
      // The UI's screen size and the render target change together; otherwise the layout would not
      // fit the picture.
      engine::Input::SetScreenSize(size.w, size.h);
      rs.SetOffscreen(size.w, size.h);
      frames(2);
      // Taken anew for each size, since the comparison needs two pictures of equal dimensions.
      const auto bare = rs.ReadPixels();
      ASSERT_TRUE(bare.has_value());
      for (const auto& shot : shots) {
        shot.open(uiRoot);
        // Removes the advert offer, a direct child of the UI root, to uncover the result behind
        // it. The search runs before any frame, so it relies on SetWin opening the offer at once.
        if (std::string(shot.name) == "win")
          for (size_t i = 0; i < uiRoot->ChildCount(); ++i)
            if (uiRoot->Child(i)->Name() == "CommonWindow") engine::Node::Destroy(uiRoot->Child(i));
        // Turns the waiting time into frames of 0.05 s: 0.5 gives 10 and 3.6 gives 72.
        frames(static_cast<int>(shot.seconds / 0.05f));
        const auto picture = rs.ReadPixels();
        ASSERT_TRUE(picture.has_value());
        const std::string file = (dir / (std::string(shot.name) + "-" + size.tag + ".png")).string();
        rs.Screenshot(file);
        EXPECT_GT(testsupport::CentreDifference(*bare, *picture), 8.0)
            << file << " looks like the bare scene";
        // The elimination window pauses the game by setting the time scale to 0; the next shot has
        // to start with time running.
        engine::Time::SetTimeScale(1.0f);
        // Counting upwards relies on Destroy leaving the child list as it is for now; the two
        // frames that follow let the windows go, so the next shot opens over an empty UI root.
        for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
        frames(2);
      }
    }
  }
  engine::RewardedVideo::Reset();
  AdPlayerManager::ResetForTests();
  GameMineModel::Ins().ResetForTests();
  GameModel::Ins().ResetForTests();
  // The store goes last, after the resets that may still use it.
  engine::KeyValueStore::SetDefault(nullptr);
}

}  // namespace
