#pragma once
// A headless scene with the scene root (GameRoot) of the start scene, a scratch asset folder holding the
// real loading screen and HUD templates next to small fixture levels and runners, an in-memory save, a
// manual wall clock that moves with the frames, a fixed seed, and a recorder of every bus message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

class GameRoot;

namespace match_test {

struct Posted {
  std::string name;
  std::vector<int> ints;  // the integer arguments
  double at = 0.0;        // scaled game time of the post (seconds)
};

class MatchFixture : public ::testing::Test {
 protected:
  MatchFixture();
  ~MatchFixture() override;

  /// Runs n frames of dt seconds; the wall clock moves by the same time.
  void Frames(int n, float dt = 0.05f);
  /// Runs frames until `done` holds, at most `maxFrames`; false when it never did.
  template <class F>
  bool RunUntil(F done, int maxFrames = 2000, float dt = 0.05f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1, dt);
    }
    return done();
  }
  /// Names of the recorded messages, in posting order, leaving out the given ones.
  std::vector<std::string> Names(const std::vector<std::string>& without = {}) const;
  /// How often `name` was posted.
  int Count(const std::string& name) const;
  /// Writes a fixture file under the scratch asset folder.
  void WriteAsset(const std::string& relative, const std::string& text) const;
  /// A race-course fixture: four start rows and the goal "win" 200 m ahead.
  void WriteRaceLevel(int id) const;

  std::filesystem::path assets;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Scene scene;
  engine::Node* root = nullptr;
  engine::Node* uiRoot = nullptr;
  engine::Node* camera = nullptr;
  GameRoot* gameRoot = nullptr;
  std::vector<Posted> posted;

 private:
  std::filesystem::path previousRoot_;
  int recorderKey_ = 0;
};

}  // namespace match_test
