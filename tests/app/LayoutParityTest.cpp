// Headless is the window minus drawing: the same script run headless and in a real window (under xvfb) at
// the same size must leave every widget of the main menu, the level map and the round HUD at the same
// screen rectangle, or a headless tap (tests, bots) would hit another widget than a player's click.
// Without a display the test skips: run it under xvfb-run -a -s "-screen 0 1280x720x24".
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuorvaleApp.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"

namespace {

// Small, so that the software renderer under xvfb draws the frames quickly; any size shows the fault.
constexpr int kWidth = 640, kHeight = 360;

using Corners = std::array<engine::Vec2, 4>;
using Snapshot = std::map<std::string, Corners>;

struct Phase {
  const char* name;
  const char* script;  // ends in a wait, so that a phase ends on a frame count both runs reach alike
  const char* window;  // must be open when the phase ends
};

const Phase kPhases[] = {
    {"main menu", "pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; open GameMainUi; wait 1",
     "GameMainUi"},
    {"level map", "click GameMainUi/back/startBtn; wait 1", "GameMapUi"},
    {"round HUD", "level 1; wait 3", "GameWindowUi"},
};

void Collect(const engine::Node& node, Snapshot& out) {
  if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
  if (auto* rt = node.GetComponent<engine::RectTransform>()) out[node.Path()] = rt->ScreenCorners();
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), out);
}

/// One run of the phases; records the widget rectangles at the end of each phase.
class ScriptedRun {
 public:
  ScriptedRun(bool headless, const std::string& tag) {
    dataDir_ =
        std::filesystem::temp_directory_path() / ("qv-parity-" + tag + "-" + std::to_string(::getpid()));
    app::AppOptions options;
    options.headless = headless;  // headless = false opens the real window
    options.fixedDt = 1.0f / 60.0f;
    options.freshData = true;
    options.dataDir = dataDir_.string();
    options.seed = 21;
    options.clock = "2026-12-31T10:00:00Z";
    options.width = kWidth;
    options.height = kHeight;
    ResetRegistry::ResetAll();
    game_ = std::make_unique<app::QuorvaleApp>(options, out_, err_);
    game_->Start();
  }
  ~ScriptedRun() {
    game_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  /// Headless, the shell stops when the script is done; a window runs on, so it is stepped to the frame
  /// count the headless run ended the phase on (`untilFrame`, 0: the headless run itself).
  Snapshot Play(const Phase& phase, int64_t untilFrame) {
    game_->GetConsole().Queue(phase.script, phase.name);
    if (untilFrame == 0) {
      for (int i = 0; i < 100000 && game_->Shell().Step(); ++i) {
      }
    } else {
      while (game_->GetScene().FramesRun() < untilFrame && game_->Shell().Step()) {
      }
    }
    Snapshot s;
    if (engine::Node* root = game_->UiRoot()) Collect(*root, s);
    return s;
  }
  int64_t Frames() { return game_->GetScene().FramesRun(); }
  bool HasWindow(const char* name) {
    engine::Node* root = game_->UiRoot();
    engine::Node* n = root ? root->Find(name) : nullptr;
    return n && n->ActiveInHierarchy() && !n->IsDestroying();
  }
  std::string Errors() const { return err_.str(); }
  engine::Vec2 ScreenSize() const {
    return {static_cast<float>(engine::Input::ScreenWidth()),
            static_cast<float>(engine::Input::ScreenHeight())};
  }

 private:
  std::filesystem::path dataDir_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::QuorvaleApp> game_;
};

std::string Describe(const Corners& c) {
  std::ostringstream s;
  s << "(" << c[0].x << ", " << c[0].y << ")-(" << c[2].x << ", " << c[2].y << ")";
  return s.str();
}

TEST(LayoutParity, MenuMapAndHudWidgetsSitWhereTheWindowPutsThem) {
  if (!engine::SdlDisplay::HasDisplay())
    GTEST_SKIP() << "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";

  std::vector<Snapshot> headless;
  std::vector<int64_t> frames;
  {
    ScriptedRun run(true, "headless");
    for (const Phase& phase : kPhases) {
      headless.push_back(run.Play(phase, 0));
      frames.push_back(run.Frames());
      ASSERT_TRUE(run.HasWindow(phase.window))
          << phase.name << ": " << phase.window << " is not open headless\n"
          << run.Errors();
    }
  }

  ScriptedRun windowed(false, "window");
  ASSERT_EQ(windowed.ScreenSize(), engine::Vec2(kWidth, kHeight)) << "the window did not get the asked size";
  for (size_t p = 0; p < std::size(kPhases); ++p) {
    const Phase& phase = kPhases[p];
    const Snapshot drawn = windowed.Play(phase, frames[p]);
    ASSERT_EQ(windowed.Frames(), frames[p]) << phase.name;
    ASSERT_TRUE(windowed.HasWindow(phase.window))
        << phase.name << ": " << phase.window << " is not open in the window";
    const Snapshot& bare = headless[p];
    EXPECT_GT(bare.size(), 20u) << phase.name << ": too few widgets to compare";

    int differences = 0;
    for (const auto& [path, corners] : drawn) {
      const auto it = bare.find(path);
      if (it == bare.end()) {
        ADD_FAILURE() << phase.name << ": " << path << " is open in the window only";
        if (++differences > 10) break;
        continue;
      }
      bool same = true;
      for (int k = 0; k < 4; ++k)
        same = same && std::abs(corners[k].x - it->second[k].x) < 0.01f &&
               std::abs(corners[k].y - it->second[k].y) < 0.01f;
      if (!same) {
        ADD_FAILURE() << phase.name << ": " << path << " is at " << Describe(corners)
                      << " in the window but at " << Describe(it->second) << " headless";
        if (++differences > 10) break;
      }
    }
    for (const auto& [path, corners] : bare)
      if (!drawn.count(path) && ++differences <= 10)
        ADD_FAILURE() << phase.name << ": " << path << " is open headless only";
  }
}

}  // namespace
