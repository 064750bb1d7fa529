// The console refuses what it cannot do sensibly, with exit code 2 and the reason: numbers out of their
// range or not finite, impossible dates and zones, clock moves out of the years saved stamps are believed in,
// template paths outside the resources. What it accepts at the edges still runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/QuorvaleApp.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameMineModel.h"

namespace {

namespace fs = std::filesystem;

// What one console line left behind: exit code, both output streams, and the store commits made
// during Run, without those of Start.
struct Outcome {
  int code;
  std::string out, err;
  int64_t commits;
};

// Plays one console line in a new headless game with fresh data, a fixed seed and a fixed clock,
// so results don't depend on earlier lines. The order of setup and cleanup matters, since profile,
// time scale and default store outlive a single game object.
Outcome RunLine(const std::string& line) {
  // The process id keeps test processes running side by side out of each other's data.
  const fs::path dir = fs::temp_directory_path() / ("qv-console-" + std::to_string(::getpid()));
  app::AppOptions o;
  o.headless = true;
  o.dataDir = dir.string();
  o.freshData = true;
  o.seed = 1;
  o.clock = "2026-12-31T10:00:00Z";
  // The appended quit ends Run when the line itself was accepted; a refused line is expected to
  // end it with code 2.
  o.exec = {line + "; quit"};
  std::ostringstream out, err;
  ResetRegistry::ResetAll();
  Outcome r;
  {
    // The inner scope destroys the game before the streams are read, the default store is dropped
    // and the data folder is deleted.
    app::QuorvaleApp game(o, out, err);
    game.Start();
    const int64_t before = engine::KeyValueStore::Default().CommitCount();
    r.code = game.Run();
    r.commits = engine::KeyValueStore::Default().CommitCount() - before;
  }
  // The time scale is global, so a line such as "timescale 0" would otherwise freeze the next
  // game.
  engine::Time::SetTimeScale(1.0f);
  engine::KeyValueStore::SetDefault(nullptr);
  fs::remove_all(dir);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(ConsoleRefusal, OutOfRangeAndMalformedArgumentsEndWithCodeTwoAndTheReason) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Several cases sit just past a limit: 216001 frames is one too many, 2026 has no 29 February,
  // and 1e39 is finite as a double but too large for a float.
  const Case cases[] = {
      {"clock advance 1e300", "100 years"},
      {"clock advance nan", "not a number"},
      {"clock advance -1e9", "outside the years"},
      {"clock set 2026-02-31", "real day of its month"},
      {"clock set 2026-02-29T10:00", "real day of its month"},
      {"clock set 2026-01-01T00:00+99:99", "zone"},
      {"clock set 2026-01-01T25:00", "not a valid"},
      {"clock set 1999-12-31T23:59Z", "outside the years"},
      {"wait 1e10", "SECONDS must be from 0 to 3600"},
      {"wait -1", "SECONDS must be from 0"},
      {"wait inf", "must be a number"},
      {"frames 99999999999", "must be an integer"},
      {"frames 216001", "N must be from 0 to 216000"},
      {"timescale 1e38", "X must be from 0 to 100"},
      {"drag 0 0 10 10 1e30", "SECONDS must be from 0 to 3600"},
      {"tap 1e39 0", "must be a number"},
      {"use-strength 2000000", "TIMES must be from 1 to 1000"},
      {"use-strength 0", "TIMES must be from 1"},
      {"instantiate ../../etc/passwd", "would leave the resource root"},
      {"instantiate /etc/passwd", "absolute paths"},
      {"instantiate Prefab/Ui/NoSuchWindow", "no template"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunLine(c.line);
    EXPECT_EQ(r.code, 2) << c.line << "\n" << r.err;
    // The exit code alone could come from another refusal, so the error text must also name the
    // expected reason.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << " said:\n" << r.err;
  }
}

TEST(ConsoleRefusal, ArgumentsAtTheEdgesAreTakenAndRepeatedSpendsCommitOnce) {
  // Accepted counterparts of the refusals: 2024 is a leap year, the zones reach -12:00 and +14:00,
  // and a time scale of 0 is still in range.
  for (const char* line :
       {"clock set 2024-02-29T23:59:59-12:00", "clock set 2199-12-31T00:00+14:00", "clock advance 3600",
        "wait 0.5", "frames 3", "timescale 100; frames 2", "timescale 0"}) {
    const Outcome r = RunLine(line);
    EXPECT_EQ(r.code, 0) << line << "\n" << r.err;
  }
  const Outcome spends = RunLine("profile; use-strength 8");
  EXPECT_EQ(spends.code, 0) << spends.err;
  EXPECT_NE(spends.out.find("strength: 20"), std::string::npos) << spends.out;
  // One commit per spend would cost at least eight, so a limit of three shows the spends are saved
  // together while leaving room for other saves during the run.
  EXPECT_LE(spends.commits, 3) << "eight spends cost " << spends.commits << " commits";
}

}  // namespace
