#pragma once
// A whole game session for tests: the real start scene with every component registered, headless, with
// its own fresh data folder, a fixed seed and clock, driven through the automation console as a scripted
// session would be.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameMineModel.h"

class GameSession : public ::testing::Test {
 protected:
  GameSession(std::string name, uint64_t seed) : name_(std::move(name)), seed_(seed) {}

  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("qv-" + name_ + "-" + std::to_string(::getpid()));
    app::AppOptions options;
    options.headless = true;
    options.freshData = true;
    options.dataDir = dataDir.string();
    options.seed = seed_;
    options.clock = "2026-12-31T10:00:00Z";
    // The profile, the round's model and the services are process-wide: each session starts from fresh ones,
    // as a new process would.
    ResetRegistry::ResetAll();
    game = std::make_unique<app::QuorvaleApp>(options, out, err);
    game->Start();
    Steps(10);
  }
  void TearDown() override {
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  /// Runs console commands, then `frames` more frames. (A headless shell runs frames only while the console
  /// has work, as in a scripted session.)
  void Console(const std::string& script, int frames = 2) {
    game->GetConsole().Queue(script + "; frames " + std::to_string(frames), "test");
    for (int i = 0; i < 100000 && game->Shell().Step(); ++i) {
    }
  }
  void Steps(int n) { Console("help", n); }
  /// The first component T in the open windows.
  template <class T>
  T* Find() const {
    engine::Node* root = game->UiRoot();
    return root ? root->GetComponentInChildren<T>() : nullptr;
  }
  /// Frames until `done` holds, at most `limit`.
  template <class F>
  bool StepUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Steps(1);
    }
    return done();
  }

  std::filesystem::path dataDir;
  std::ostringstream out, err;
  std::unique_ptr<app::QuorvaleApp> game;

 private:
  std::string name_;
  uint64_t seed_;
};
