#pragma once
// QuorvaleApp: start-up and shutdown of the game around the app shell: data folder, log, wall clock and
// random seed, resources, component types, the start scene, the console and its commands.
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "app/AppOptions.h"
#include "engine/core/LogWatch.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppShell.h"
#include "engine/platform/Console.h"
#include "engine/storage/DataFolderLock.h"

namespace app {

class QuorvaleApp {
 public:
  QuorvaleApp(AppOptions options, std::ostream& out, std::ostream& err);
  ~QuorvaleApp();

  /// Everything up to the first frame. Throws std::runtime_error with a precise message on a bad data
  /// folder, save database or content.
  void Start();
  /// The main loop; returns the exit code. A strict run (a script's) that wrote a warning or error it did not
  /// declare, or declared one it never wrote, names them and ends with exit code 3.
  int Run();

  engine::Scene& GetScene() { return *scene_; }
  engine::Console& GetConsole() { return console_; }
  engine::AppShell& Shell() { return *shell_; }
  const AppOptions& Options() const { return options_; }
  /// The warnings and errors of this run, and the ones a script declared expected (expect-log).
  engine::LogWatch& Logs() { return logWatch_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& AssetsDir() const { return assetsDir_; }
  /// Seconds per frame of this run.
  float FrameTime() const;
  /// The UI root the console's UI paths start from (nullptr before the start scene is loaded).
  engine::Node* UiRoot() const;
  /// Writes a PNG of the next drawn frame (before it is presented).
  void RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

 private:
  void SetUpDataFolder();
  void SetUpClockAndRandom();
  void SetUpAssets();
  void CheckContent();
  void SetUpScene();
  void TakePendingScreenshot();

  // First member, so the folder stays locked until everything else of the app is gone.
  std::unique_ptr<engine::DataFolderLock> folderLock_;
  // Before everything that may log, after everything that may log at shutdown.
  engine::LogWatch logWatch_;
  AppOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path dataDir_;
  std::filesystem::path assetsDir_;
  std::unique_ptr<engine::Scene> scene_;
  engine::Console console_;
  std::unique_ptr<engine::AppShell> shell_;
  std::string pendingScreenshot_;
  int screenshotCountdown_ = -1;
  std::filesystem::path replayDataDir_;  // the throw-away data folder of a --replay run
};

/// The whole program: options, start-up, loop. Used by main() and by tests.
int Main(int argc, char** argv);

/// Registers every component type of the engine and the game (templates of levels and windows name them).
void RegisterAllComponents();

}  // namespace app
