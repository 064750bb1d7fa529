#include "app/QuorvaleApp.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "app/ConsoleCommands.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/ai/RegisterAiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/modes/RegisterGhostComponents.h"
#include "game/modes/RegisterHiveComponents.h"
#include "game/modes/RegisterMemoryComponents.h"
#include "game/obstacles/RegisterObstacleComponents.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/replay/ReplayRecorder.h"
#include "game/runner/RegisterRunnerComponents.h"
#include "game/services/AnalyticsSink.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/daily/RegisterDailyComponents.h"
#include "game/ui/menus/RegisterMenuComponents.h"
#include "game/ui/shop/RegisterShopComponents.h"

#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

QuorvaleApp::QuorvaleApp(AppOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), console_(out, err) {}

QuorvaleApp::~QuorvaleApp() {
  // The scene's renderer frees GL objects, so it goes while the window's context still exists.
  scene_.reset();
  shell_.reset();
  if (!replayDataDir_.empty()) {
    engine::KeyValueStore::SetDefault(nullptr);
    std::error_code ec;
    fs::remove_all(replayDataDir_, ec);
  }
}

float QuorvaleApp::FrameTime() const {
  if (options_.fixedDt > 0) return options_.fixedDt;
  return 1.0f / 60.0f;
}

void QuorvaleApp::SetUpDataFolder() {
  // A replay plays in a folder of its own: it must not touch the player's saves.
  if (!options_.replay.empty() && options_.dataDir.empty()) {
    options_.dataDir =
        (fs::temp_directory_path() / ("quorvale-replay-" + std::to_string(::getpid()))).string();
    options_.freshData = true;
    replayDataDir_ = options_.dataDir;
  }
  dataDir_ = engine::DataFolder::Resolve(options_.dataDir);
  // Only ever on a folder named on the command line: a player's own saves are never wiped.
  if (options_.freshData && options_.dataDir.empty())
    throw std::runtime_error("--fresh-data needs --data-dir");
  // One process per folder, and the lock before anything is emptied: a second start never wipes a folder
  // that a running game writes to.
  folderLock_ = engine::DataFolderLock::Acquire(dataDir_);
  if (options_.freshData) folderLock_->EmptyFolder();
  engine::Log::OpenFile((dataDir_ / "quorvale.log").string());
  // A save database that cannot be read ends start-up here with a message naming the file.
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInFolder(dataDir_));
  AnalyticsSink::Open(dataDir_);
}

void QuorvaleApp::SetUpClockAndRandom() {
  // Headless runs (and any run given --clock) use a manual wall clock that moves with the frames, so a
  // script can set and advance it and a seeded run repeats exactly.
  if (options_.headless || !options_.clock.empty() || !options_.replay.empty()) {
    engine::SystemClock system;
    int64_t startMs = system.NowUnixMillis();
    int offset = system.OffsetSecondsAt(startMs);
    if (!options_.clock.empty()) {
      engine::DateTime t;
      if (!engine::DateTime::ParseIso8601(options_.clock, offset, t))
        throw std::runtime_error("--clock: not an ISO-8601 time: " + options_.clock);
      startMs = t.unixMillis;
      offset = t.offsetSeconds;
    }
    engine::Clock::SetSource(std::make_shared<engine::ManualClock>(startMs, offset));
  } else {
    engine::Clock::SetSource(nullptr);
  }
  uint64_t seed = options_.seed ? *options_.seed : static_cast<uint64_t>(engine::Clock::NowUnixMillis());
  engine::Random::Seed(seed);
  engine::Log::Info("random seed {}", seed);
}

void QuorvaleApp::SetUpAssets() {
  if (!options_.assetsDir.empty()) {
    assetsDir_ = options_.assetsDir;
  } else if (const char* env = std::getenv("QV_ASSETS"); env && *env) {
    assetsDir_ = env;
  } else if (fs::is_directory("assets")) {
    assetsDir_ = "assets";
  } else {
    assetsDir_ = QV_SOURCE_ASSETS;
  }
  if (!fs::is_directory(assetsDir_))
    throw std::runtime_error("the assets folder " + assetsDir_.string() + " does not exist");
  engine::ResourceStore::Instance().SetRoot(assetsDir_);
  engine::Layers::Load((assetsDir_ / "Settings" / "TagsAndLayers.json").string());
  engine::PhysicsSettings::SetProject(
      engine::PhysicsSettings::LoadFile((assetsDir_ / "Settings" / "Physics.json").string()));
}

void QuorvaleApp::CheckContent() {
  // The tables, the texts and the names are read again where they are used; reading them once here turns
  // a damaged file into a refused start naming the file and the place, rather than a window that never
  // opens or a game in keys instead of words.
  try {
    GameLanguageModel::Ins().LoadTxtToDic();
    GameLanguageModel::Ins().LoadName();
    GameMineModel::Ins().LoadTables();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("damaged game content: ") + e.what() +
                             " (restore the file from the game's installation)");
  }
}

void RegisterAllComponents() {
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterNavigationComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimationComponents();
  RegisterGameCoreComponents();
  RegisterMatchComponents();
  RegisterRunnerComponents();
  RegisterObstacleComponents();
  RegisterAiComponents();
  RegisterMemoryComponents();  // after the race AI: the floor rounds' autopilot wraps the race one
  RegisterHiveComponents();
  RegisterGhostComponents();
  RegisterMenuComponents();
  RegisterShopComponents();
  RegisterDailyComponents();
}

engine::Node* QuorvaleApp::UiRoot() const {
  return scene_ ? scene_->FindPath("Main/UiRoot") : nullptr;
}

void QuorvaleApp::SetUpScene() {
  scene_ = std::make_unique<engine::Scene>();
  engine::Input::Reset();
  engine::Input::SetScreenSize(options_.width, options_.height);

  std::unique_ptr<engine::SdlDisplay> display;
  if (!options_.headless) {
    engine::SdlDisplayConfig config;
    config.width = options_.width;
    config.height = options_.height;
    config.api = options_.gles ? engine::GlApi::Es : engine::GlApi::Auto;
    display = engine::SdlDisplay::Open(config);
    engine::Input::SetScreenSize(display->Width(), display->Height());
  }
  scene_->GetOrAddSystem<engine::EventSystem>();
  scene_->GetOrAddSystem<engine::FocusNavigator>();
  scene_->AddSystem(engine::AudioSystem::Create(options_.headless ? engine::AudioSystem::Mode::Silent
                                                                  : engine::AudioSystem::Mode::Device));
  // Headless runs draw nothing, so they build no frames either: the renderer's frame building would cost
  // more than the game itself.
  if (options_.headless) engine::UiPainter::InstallTextMeasurer();  // labels are sized as in a window
  if (!options_.headless) {
    auto& render = scene_->AddSystem(
        engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl, assetsDir_.string()));
    render.SetSurfaceSize(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
  }

  engine::AppShellConfig config;
  config.headless = options_.headless;
  config.fixedDeltaTime = options_.headless ? FrameTime() : options_.fixedDt;
  shell_ = std::make_unique<engine::AppShell>(*scene_, console_, config, std::move(display));
  shell_->SetBeforeFrame([this] {
    auto* sdl = static_cast<engine::SdlDisplay*>(shell_->GetDisplay());
    if (sdl && sdl->TakeResize()) {
      engine::Input::SetScreenSize(sdl->Width(), sdl->Height());
      scene_->GetSystem<engine::RenderSystem>()->SetSurfaceSize(sdl->Width(), sdl->Height());
    }
  });
  shell_->SetBeforePresent([this] { TakePendingScreenshot(); });
  shell_->SetAfterFrame([this] {
    if (auto* manual = engine::Clock::Manual()) manual->AdvanceSeconds(engine::Time::UnscaledDeltaTime());
  });

  ReplayRecorder::Ins().Install(*scene_);
  engine::Templates::Instantiate("Scenes/Main", *scene_);
}

void QuorvaleApp::TakePendingScreenshot() {
  if (screenshotCountdown_ > 0 && --screenshotCountdown_ == 0) {
    pendingScreenshot_ = options_.screenshot;
    console_.Quit(0);
  }
  if (pendingScreenshot_.empty()) return;
  std::string path = std::exchange(pendingScreenshot_, {});
  try {
    auto* render = scene_->GetSystem<engine::RenderSystem>();
    if (!render) throw std::runtime_error("headless runs draw nothing: run with a window (xvfb-run)");
    render->Screenshot(path);
  } catch (const std::exception& e) {
    err_ << "error: screenshot: " << e.what() << std::endl;
    console_.Quit(1);
  }
}

void QuorvaleApp::Start() {
  SetUpDataFolder();
  SetUpClockAndRandom();
  SetUpAssets();
  CheckContent();
  RegisterAllComponents();
  {
    // The first windows write their first keys (language, clock, login day) as they wake: one commit, and
    // one sync of the save file, for all of them instead of one each.
    engine::KeyValueStore::Transaction startUp(engine::KeyValueStore::Default());
    SetUpScene();
  }
  if (!options_.screenshot.empty()) screenshotCountdown_ = options_.screenshotFrames;

  RegisterConsoleCommands(console_, *this);
  for (const auto& e : options_.exec) console_.Queue(e, "--exec");
  for (const auto& s : options_.scripts) console_.QueueFile(s);
  if (!options_.replay.empty()) {
    if (options_.replay.find_first_of("; \n#") != std::string::npos)
      throw std::runtime_error("--replay: the file name must not contain ';', '#', spaces or line breaks: " +
                               options_.replay);
    console_.Queue(options_.headless ? "replay play " + options_.replay + "; quit"
                                     : "replay play " + options_.replay + "; wait 3; quit",
                   "--replay");
  }
  console_.SetReadStdin(options_.readStdin);
}

int QuorvaleApp::Run() {
  int code = shell_->Run();
  if (!options_.strictLog) return code;
  const std::string report = logWatch_.Report();
  if (report.empty()) return code;
  err_ << report
       << "error: the run wrote log lines it did not declare (expect-log warning|error TEXT), or "
          "declared ones it never wrote"
       << std::endl;
  return code ? code : 3;
}

int Main(int argc, char** argv) {
  AppOptions options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;
  try {
    QuorvaleApp app(options, std::cout, std::cerr);
    app.Start();
    return app.Run();
  } catch (const std::exception& e) {
    std::cerr << "quorvale: " << e.what() << std::endl;
    return 1;
  }
}

}  // namespace app
