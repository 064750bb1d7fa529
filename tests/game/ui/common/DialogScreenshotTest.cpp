// Draws each dialog presentation, the tip over a paused round and the rewarded-video overlay through the GL
// renderer over the showcase course, at 16:9 and 4:3, and writes the pictures to build/test-output/dialogs/
// for a person to look at. Checks that each picture differs from the bare scene where the dialog is.
// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24" (skipped otherwise).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/SdlDisplay.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/DialogFixture.h"
#include "support/ScreenshotSupport.h"

namespace {

struct Shot {
  const char* name;
  std::function<void(DialogFixture&, engine::Node* uiRoot)> open;
  float seconds;  // played before the picture
};

class DialogScreenshot : public DialogFixture {};

TEST_F(DialogScreenshot, EveryPresentationDrawsAtSixteenNineAndFourThree) {
  std::string why;
  const std::unique_ptr<engine::SdlDisplay> display = testsupport::OpenHiddenDisplay(why);
  if (!display) GTEST_SKIP() << why;
  // Its own scene, made after the window and so gone before it: the renderer frees its GL objects while
  // the context is still there.
  engine::Scene shots_scene;
  engine::Scene& s = shots_scene;
  engine::Node* shotRoot = s.CreateNode("UiRoot");
  shotRoot->AddComponent<engine::Canvas>()->sortingOrder = 100;
  engine::RectTransform::Of(*shotRoot);
  s.GetOrAddSystem<engine::EventSystem>();
  engine::RenderShowcase::Build(s, {8, 120, false});
  s.CreateNode("Ads")->AddComponent<AdPlayerManager>();
  auto& rs = s.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) s.RunFrame(0.05f);
  };
  const std::filesystem::path dir = "build/test-output/dialogs";
  std::filesystem::create_directories(dir);

  const Shot shots[] = {
      {"confirm",
       [](DialogFixture&, engine::Node* root) {
         CommonWindows::LoadCommonWindow(root)->OpenWindow(
             GameLanguageModel::Ins().GetRealLanguage("确定使用50钻石恢复100体力?"), false, std::nullopt,
             std::nullopt);
       },
       0.5f},
      {"advert-offer",
       [](DialogFixture&, engine::Node* root) {
         auto& l = GameLanguageModel::Ins();
         CommonWindows::LoadCommonWindow(root)->OpenAdWindow(l.GetRealLanguage("双倍金币"),
                                                             l.GetRealLanguage("不了谢谢"), 3.0f, "10",
                                                             std::nullopt, std::nullopt);
       },
       3.6f},
      {"reward-notice",
       [](DialogFixture&, engine::Node* root) {
         CommonWindows::LoadCommonWindow(root)->OpenGetGemWindow("x10", "x160", std::nullopt, std::nullopt);
       },
       0.5f},
      {"tip-paused",
       [](DialogFixture&, engine::Node* root) {
         engine::Time::SetTimeScale(0.0f);
         CommonWindows::ShowTip(root, CommonWindows::AdNotReadyKey, 0.5f);
       },
       0.45f},
      {"video-overlay",
       [](DialogFixture&, engine::Node*) {
         engine::Time::SetTimeScale(0.0f);
         AdPlayerManager::ShowVideoAd(std::nullopt);
       },
       1.3f},
  };
  const struct {
    const char* tag;
    int w, h;
  } sizes[] = {{"1920x1080", 1920, 1080}, {"1440x1080", 1440, 1080}};
  for (const auto& size : sizes) {
    engine::Input::SetScreenSize(size.w, size.h);
    rs.SetOffscreen(size.w, size.h);
    frames(2);
    const auto bare = rs.ReadPixels();
    ASSERT_TRUE(bare.has_value());
    for (const Shot& shot : shots) {
      shot.open(*this, shotRoot);
      frames(static_cast<int>(shot.seconds / 0.05f));
      const auto picture = rs.ReadPixels();
      ASSERT_TRUE(picture.has_value());
      const std::string file = (dir / (std::string(shot.name) + "-" + size.tag + ".png")).string();
      rs.Screenshot(file);
      EXPECT_GT(testsupport::CentreDifference(*bare, *picture), 8.0) << file << " looks like the bare scene";
      // Clean up for the next picture.
      engine::RewardedVideo::CloseNow();
      engine::Time::SetTimeScale(1.0f);
      for (size_t i = 0; i < shotRoot->ChildCount(); ++i) engine::Node::Destroy(shotRoot->Child(i));
      frames(2);
    }
  }
  engine::RewardedVideo::Reset();
}

}  // namespace
