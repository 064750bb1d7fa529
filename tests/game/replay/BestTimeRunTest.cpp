// The best-time run: where the ghost is at a given time (the stored run, interpolated), the stored form
// read back and damaged forms refused, the run kept only when it is the fastest, and the recording the same
// at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/replay/BestTimeGhost.h"
#include "game/replay/BestTimeRecorder.h"
#include "game/replay/BestTimeRun.h"
#include "game/replay/BestTimeStore.h"
#include "support/ExpectErrorLog.h"

namespace {

// A run along a bend: straight ahead, a jump (state 1), then a turn through the 0/360 degree seam.
BestTimeRun SampleRun(int level = 4, int timeMs = 31'250) {
  BestTimeRun run;
  run.level = level;
  run.timeMs = timeMs;
  run.roleId = 2000;
  run.skinId = "001";
  run.colorId = "";
  for (int i = 0; i < 60; ++i) {
    const float t = static_cast<float>(i) * 0.05f;
    BestTimeSample s;
    s.position =
        engine::Vec3(-35.5f + 0.3f * t * t,
                     i >= 20 && i < 30 ? 0.02f + std::sin((static_cast<float>(i) - 20) * 0.314f) : 0.02f,
                     81.0f - 6.5f * t);
    s.yawDegrees = i < 40 ? 180.0f + 4.0f * static_cast<float>(i)
                          : std::fmod(340.0f + 2.0f * static_cast<float>(i - 40), 360.0f);
    s.state = i >= 20 && i < 30 ? 1 : 0;
    run.samples.push_back(s);
  }
  return run;
}

float YawGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST(BestTimeRun, TheStoredRunGivesTheGhostsPlaceAtEveryTime) {
  const BestTimeRun original = SampleRun();
  const BestTimeRun run = BestTimeRun::FromText(original.ToText());
  ASSERT_EQ(run.samples.size(), original.samples.size());
  EXPECT_EQ(run.level, 4);
  EXPECT_EQ(run.timeMs, 31'250);
  EXPECT_EQ(run.roleId, 2000);
  EXPECT_EQ(run.colorId, "");
  // At the sample times: the recorded pose, to the centimetre and the 1/1024 turn the form keeps.
  for (size_t i = 0; i < run.samples.size(); ++i) {
    const BestTimeSample s = run.At(static_cast<float>(i) * 0.05f);
    EXPECT_LE(glm::length(s.position - original.samples[i].position), 0.009f) << "sample " << i;
    EXPECT_LE(YawGap(s.yawDegrees, original.samples[i].yawDegrees), 0.2f) << "sample " << i;
    EXPECT_EQ(s.state, original.samples[i].state) << "sample " << i;
  }
  // Between samples: on the straight line between them, the earlier one's state.
  struct Case {
    float seconds;
    size_t before;
    float part;
  } cases[] = {{0.025f, 0, 0.5f}, {1.0125f, 20, 0.25f}, {2.49f, 49, 0.8f}};
  for (const Case& c : cases) {
    const BestTimeSample s = run.At(c.seconds);
    const engine::Vec3 want =
        glm::mix(run.samples[c.before].position, run.samples[c.before + 1].position, c.part);
    EXPECT_LE(glm::length(s.position - want), 1e-4f) << c.seconds << " s";
    EXPECT_EQ(s.state, run.samples[c.before].state) << c.seconds << " s";
  }
  // A turn across 360 degrees goes the short way: 358 -> 0 passes 359, not 179.
  BestTimeRun seam;
  seam.samples = {{{0, 0, 0}, 358.0f, 0}, {{0, 0, 1}, 0.0f, 0}};
  EXPECT_LE(YawGap(seam.At(0.025f).yawDegrees, 359.0f), 1e-3f);
  // Before the start signal the ghost waits at the start; after the finish it stays at the goal.
  EXPECT_EQ(run.At(-3.0f).position, run.samples.front().position);
  EXPECT_EQ(run.At(run.Duration() + 10.0f).position, run.samples.back().position);
  EXPECT_FLOAT_EQ(run.Duration(), 59 * 0.05f);
}

TEST(BestTimeRun, TheGhostStandsWhereTheRunWas) {
  engine::Scene scene;
  BestTimeGhost* ghost = BestTimeGhost::Spawn(scene, BestTimeRun::FromText(SampleRun().ToText()));
  const BestTimeRun& run = ghost->Run();
  EXPECT_EQ(ghost->GetTransform().Position(), run.samples.front().position)
      << "before the start: at the start";
  ghost->Go();
  // Frames of 1/60 s: the ghost's node follows the run, interpolated, by the scaled frame time.
  float t = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    scene.RunFrame(1.0f / 60.0f);
    t += engine::Time::DeltaTime();
    if (frame % 25) continue;
    const BestTimeSample want = run.At(t);
    EXPECT_LE(glm::length(ghost->GetTransform().Position() - want.position), 1e-4f) << "frame " << frame;
    EXPECT_LE(YawGap(BestTimeRecorder::Yaw(ghost->GetTransform().Rotation()), want.yawDegrees), 0.05f)
        << "frame " << frame;
  }
  // Nothing to meet: no collider, no body anywhere in the ghost.
  EXPECT_TRUE(ghost->GetNode()->GetComponentsInChildren<engine::Component>(true).size() > 0);
  for (engine::Component* c : ghost->GetNode()->GetComponentsInChildren<engine::Component>(true))
    EXPECT_EQ(std::string(c->TypeName()).find("Collider"), std::string::npos) << c->TypeName();
}

TEST(BestTimeRun, ADamagedRunIsRefusedAndNeverCrashes) {
  const std::string good = SampleRun().Encode();
  EXPECT_EQ(good[0], BestTimeRun::Version) << "the first byte is the version";
  // Every shorter prefix (a write cut short) and every single flipped byte is refused.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(BestTimeRun::Decode(good.substr(0, n)), BestTimeRunError) << "cut to " << n << " bytes";
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x24);
    EXPECT_THROW(BestTimeRun::Decode(bad), BestTimeRunError) << "byte " << i << " flipped";
  }
  // Forms whose checksum holds but whose content does not: re-sealed after the change.
  auto seal = [](std::string body) {
    uint32_t h = 2166136261u;
    for (unsigned char c : body) h = (h ^ c) * 16777619u;
    for (int b = 0; b < 4; ++b) body += static_cast<char>((h >> (8 * b)) & 0xff);
    return body;
  };
  const std::string body = good.substr(0, good.size() - 4);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"another version", seal(std::string(1, '\x02') + body.substr(1)), "version 2"},
      {"bytes after the last sample", seal(body + std::string("\x01\x01\x01\x01", 4)),
       "follow the last sample"},
      {"a sample count the bytes cannot hold",
       seal(std::string("\x01\x01\x01\xd0\x0f\x00\x00\x32\xff\xff\x03", 11)), "ends before"},
      {"a sample interval past 100 ms",
       seal(std::string("\x01\x01\x01\xd0\x0f\x00\x00\x96\x01\x01\x00\x00\x00\x00", 14)), "interval"},
  };
  for (const Case& c : cases) {
    try {
      BestTimeRun::Decode(c.bytes);
      ADD_FAILURE() << c.what << " was read";
    } catch (const BestTimeRunError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
  for (const char* text : {"", "abc", "ab$d", "====", "QUJD=ERG"})
    EXPECT_THROW(BestTimeRun::FromText(text), BestTimeRunError) << '"' << text << '"';
  EXPECT_THROW(BestTimeRun{}.Encode(), BestTimeRunError) << "a run without samples";
}

class BestTimeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory()); }
  void TearDown() override { engine::KeyValueStore::SetDefault(nullptr); }
};

TEST_F(BestTimeStoreTest, OnlyAFasterRunReplacesTheStoredOne) {
  struct Step {
    int timeMs, bestBefore;
    bool kept;
    const char* why;
  } steps[] = {
      {31'250, 999, true, "the first finished run"},
      {31'900, 31, false, "slower than the stored run"},
      {31'250, 31, false, "as fast as the stored run"},
      {30'400, 31, true, "faster: it saved a new best time"},
      {30'100, 29, false, "faster than the ghost, but the level's best (29 s, from before ghosts) is better"},
      {29'100, 29, true, "matches the level's best seconds and beats the ghost"},
  };
  for (const Step& s : steps) {
    const BestTimeRun run = SampleRun(4, s.timeMs);
    EXPECT_EQ(BestTimeStore::Offer(run, s.timeMs / 1000, s.bestBefore), s.kept) << s.why;
  }
  const auto stored = BestTimeStore::Load(4);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->timeMs, 29'100);
  EXPECT_FALSE(BestTimeStore::Load(5).has_value()) << "levels keep their own runs";
}

TEST_F(BestTimeStoreTest, ADamagedStoredRunIsReportedIgnoredAndReplaced) {
  auto& store = engine::KeyValueStore::Default();
  const std::string key = BestTimeStore::KeyOf(4);
  EXPECT_EQ(key, "GameLevelGhostRunKey_4");
  std::string text = SampleRun().ToText();
  text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {text, std::string("not a run"), SampleRun(7).ToText()}) {
    store.SetString(key, bad);
    // Named in the log with its key, once per read.
    testsupport::ExpectErrorLog damaged("save key " + key + ": best-time run: ");
    EXPECT_FALSE(BestTimeStore::Load(4).has_value());
    EXPECT_EQ(damaged.Lines().size(), 1u);
  }
  {
    testsupport::ExpectErrorLog damaged("save key " + key + ": best-time run: ");
    EXPECT_TRUE(BestTimeStore::Offer(SampleRun(4, 40'000), 40, 999)) << "a damaged run is no run to beat";
  }
  EXPECT_EQ(BestTimeStore::Load(4)->timeMs, 40'000);
}

// Moves its node along +z at a steady 6 m/s, turning at 90 degrees a second.
class Mover : public engine::Behaviour {
 protected:
  void Update() override {
    t_ += engine::Time::DeltaTime();
    GetTransform().SetPositionAndRotation(engine::Vec3(1, 0, 6.0f * t_),
                                          engine::EulerToQuat(engine::Vec3(0, 90.0f * t_, 0)));
  }
  float t_ = 0;
};

TEST(BestTimeRun, TheRecordingIsTheSameAtThirtyAndSixtyFrames) {
  std::vector<BestTimeRun> runs;
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    engine::Scene scene;
    engine::Node* runner = scene.CreateNode("runner");
    runner->AddComponent<Mover>();
    auto* rec = scene.CreateNode("rec")->AddComponent<BestTimeRecorder>();
    rec->Watch(runner, nullptr);
    rec->Begin(BestTimeRun{});
    for (float t = 0; t < 2.0f - 1e-4f; t += dt) scene.RunFrame(dt);
    runs.push_back(rec->Finish(2000));
  }
  ASSERT_GE(runs[0].samples.size(), 40u);
  ASSERT_GE(runs[1].samples.size(), 40u);
  for (size_t i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) * 0.05f;
    for (const BestTimeRun& run : runs) {
      // The mover is one frame ahead of the start signal's pose: compare the run with itself over time.
      const engine::Vec3 d = run.samples[i].position - run.samples[0].position;
      EXPECT_NEAR(d.z, 6.0f * t, 1e-3f) << "sample " << i << " every " << run.intervalMs << " ms";
      EXPECT_NEAR(d.x, 0.0f, 1e-6f);
    }
    EXPECT_NEAR(runs[0].samples[i].position.z, runs[1].samples[i].position.z, 0.11f) << "sample " << i;
  }
}

}  // namespace
