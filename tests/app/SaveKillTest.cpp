// A player-visible change reaches the save file whole or not at all. Each change runs in a child process that
// is killed (it leaves with _exit, nothing flushed or closed) just before its first, second, ... commit would
// reach the file; after each kill the file is reopened as a restart would, and must hold the profile as it
// was before the change or as it is after it, never a state between. A change that commits more than once is
// reported too: a replay after a kill between its commits is how a bonus gets paid twice.
//
// The round's end runs through the real scene instead: a whole autopilot round in a game session, with the
// file's committed state read at every commit point of the round.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/core/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/ShareManager.h"
#include "game/ui/menus/LoginWindow.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using Key = GameLocalSave::Key;
using State = std::map<std::string, KeyValueStore::Stored>;

namespace {

std::string Describe(const State& s) {
  std::string out;
  for (const auto& [k, v] : s) {
    out += k + "=";
    switch (v.kind) {
      case KeyValueStore::Kind::Int:
        out += std::to_string(v.integer);
        break;
      case KeyValueStore::Kind::Float:
        out += std::to_string(v.real);
        break;
      case KeyValueStore::Kind::Text:
        out += "\"" + v.text + "\"";
        break;
    }
    out += " ";
  }
  return out;
}

struct Change {
  const char* name;
  std::function<void()> setUp;  // the profile before the change, written and loaded into the model
  std::function<void()> run;    // the change itself
};

constexpr int kOffset = 8 * 3600;
engine::DateTime Noon() {
  return engine::DateTime::FromLocal(2026, 6, 15, 12, 0, 0, kOffset);
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv-savekill-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    clock_ = std::make_shared<engine::ManualClock>(Noon().unixMillis, kOffset);
    engine::Clock::SetSource(clock_);
  }
  void TearDown() override {
    KeyValueStore::SetDefault(nullptr);
    engine::Clock::SetSource(nullptr);
    ResetRegistry::ResetAll();
    fs::remove_all(dir_);
  }

  // Opens the folder's store as the game's, as a fresh process would, with the model at its defaults.
  void Open() {
    KeyValueStore::SetDefault(KeyValueStore::OpenInFolder(dir_));
    ResetRegistry::ResetAll();
    clock_->Set(Noon().unixMillis);
  }
  State Saved() { return KeyValueStore::Default().Snapshot(); }

  // Runs the change in a child killed before commit `killAt` (0: not killed); true when the child got there.
  bool RunChild(const Change& c, int killAt) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      Open();
      c.setUp();
      KeyValueStore::Default().SetCommitHook(
          [killAt, base = KeyValueStore::Default().CommitCount()](int64_t n) {
            if (n - base == killAt) ::_exit(77);
          });
      c.run();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << c.name << ": the child died of signal " << WTERMSIG(status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 77;
  }

  void Check(const Change& c) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    Open();
    c.setUp();
    const State before = Saved();
    const int64_t base = KeyValueStore::Default().CommitCount();
    c.run();
    const int commits = static_cast<int>(KeyValueStore::Default().CommitCount() - base);
    const State after = Saved();
    KeyValueStore::SetDefault(nullptr);
    EXPECT_NE(Describe(before), Describe(after)) << "the change wrote nothing";
    EXPECT_EQ(commits, 1) << "the change is " << commits << " commits";

    for (int killAt = 1; killAt <= commits + 1; ++killAt) {
      fs::remove_all(dir_);
      const bool killed = RunChild(c, killAt);
      EXPECT_EQ(killed, killAt <= commits) << "kill point " << killAt;
      Open();
      const State restarted = Saved();
      EXPECT_TRUE(restarted == before || restarted == after)
          << "killed before commit " << killAt << " of " << commits << ", the restart reads\n  "
          << Describe(restarted) << "\nbefore:\n  " << Describe(before) << "\nafter:\n  " << Describe(after);
      KeyValueStore::SetDefault(nullptr);
    }
  }

  fs::path dir_;
  std::shared_ptr<engine::ManualClock> clock_;
};

TEST_F(SaveKill, EveryChangeOfTheProfileIsOneCommitAndAKillLeavesItBeforeOrAfter) {
  GameMineModel& m = GameMineModel::Ins();
  const Change changes[] = {
      {"a level gained with its coin and gem bonus",
       [&] {
         GameLocalSave::SaveCoin(104);
         GameLocalSave::SaveGem(6);
         m.Coin = 104, m.Gem = 6, m.CurrentLv = 2, m.CurrentExp = 290, m.LevelNeedExp = 300;
       },
       [&] { m.TryAddExp(40); }},
      {"strength recovered while the game was closed",
       [&] {
         GameLocalSave::SaveStrength(90);
         GameLocalSave::SetTime(Key::StrengthRecoverTime,
                                engine::DateTime::FromUnixMillis(Noon().unixMillis - 185'000, kOffset));
         m.Strength = 90;
       },
       [&] { m.TryAddHp(); }},
      {"a round start spent from full strength", [&] { m.Strength = 100; }, [&] { m.UseHp(); }},
      {"a coin spend", [&] { GameLocalSave::SaveCoin(50), m.Coin = 50; }, [&] { m.UseCoin(30); }},
      {"a login on a later day",
       [&] {
         GameLocalSave::SetInt(Key::LoginFirstYear, 2026);
         GameLocalSave::SetInt(Key::LoginFirstDayOfYear, 100);
         GameLocalSave::SetInt(Key::LoginLastYear, 2026);
         GameLocalSave::SetInt(Key::LoginLastDayOfYear, 165);
         GameLocalSave::SetInt(Key::LoginTotalCount, 7);
       },
       [&] { LoginWindow::RecordLoginDay(2026, 166); }},
      {"a first login", [] {}, [&] { LoginWindow::RecordLoginDay(2026, 166); }},
      {"the day's share with its gems", [&] { GameLocalSave::SaveGem(3), m.Gem = 3; },
       [&] { ShareManager::OnShareSucceeded(nullptr); }},
      {"the first start of a profile (its stamps, its first look and role, the tables read)", [] {},
       [&] { m.InitData(); }},
      {"a purchase paid in gems for a look", [&] { GameLocalSave::SaveGem(300), m.Gem = 300; },
       [&] {
         SaveTransaction purchase;
         if (m.UseGem(200)) GameLocalSave::SetSkinBought(std::string(Key::HadSkin) + "2000002001", 1);
       }},
  };
  for (const Change& c : changes) Check(c);
}

// The committed state of a store file, read through a connection of its own (what a restart would see).
State Committed(const fs::path& file) {
  State s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot read " << file;
    return s;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv;", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    KeyValueStore::Stored v;
    v.kind = static_cast<KeyValueStore::Kind>(sqlite3_column_int(st, 1));
    if (v.kind == KeyValueStore::Kind::Int) v.integer = sqlite3_column_int64(st, 2);
    if (v.kind == KeyValueStore::Kind::Float) v.real = sqlite3_column_double(st, 2);
    if (v.kind == KeyValueStore::Kind::Text)
      v.text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    s.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), v);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return s;
}

// A fresh start writes its first keys (language, clock, login day) as one commit, and the file holds all of
// them once start-up is over.
TEST(FreshStart, SavesItsFirstKeysInOneCommit) {
  const fs::path dir = fs::temp_directory_path() / ("qv-freshstart-" + std::to_string(::getpid()));
  app::AppOptions options;
  options.headless = true;
  options.freshData = true;
  options.dataDir = dir.string();
  options.seed = 1;
  options.clock = "2026-12-31T10:00:00Z";
  ResetRegistry::ResetAll();
  std::ostringstream out, err;
  auto game = std::make_unique<app::QuorvaleApp>(options, out, err);
  game->Start();
  EXPECT_EQ(KeyValueStore::Default().CommitCount(), 1);
  const State saved = Committed(dir / KeyValueStore::FileName);
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(Describe(saved), Describe(KeyValueStore::Default().Snapshot()));
  game.reset();
  fs::remove_all(dir);
}

class RoundEndKill : public GameSession {
 protected:
  RoundEndKill() : GameSession("roundkill", 1) {}
};

TEST_F(RoundEndKill, AKillAtAnyCommitOfAWonRoundLeavesTheRoundUnpaidOrWhollyPaid) {
  const fs::path file = dataDir / KeyValueStore::FileName;
  Console("profile; level 1", 5);
  const State start = Committed(file);
  std::vector<State> atCommits;
  KeyValueStore::Default().SetCommitHook([&](int64_t) { atCommits.push_back(Committed(file)); });
  Console("autoplay on; wait 200", 2);
  KeyValueStore::Default().SetCommitHook(nullptr);
  const State end = Committed(file);
  atCommits.push_back(end);

  const auto Int = [](const State& s, const std::string& k, int64_t absent) {
    const auto it = s.find(k);
    return it == s.end() ? absent : it->second.integer;
  };
  // The round's own keys: after the win they have all moved, and at every commit point all or none had.
  const std::vector<std::pair<std::string, int64_t>> roundKeys = {
      {std::string(Key::GameLevelStar) + "1", -1},
      {std::string(Key::GameLevelWinNum) + "1", 0},
      {std::string(Key::GameLevelWinTime) + "1", 999},
      {std::string(Key::GameLevelClearMax), 1},
      {std::string(Key::Coin), 0},
      {std::string(Key::RoleExp), 0}};
  for (const auto& [k, absent] : roundKeys)
    ASSERT_NE(Int(start, k, absent), Int(end, k, absent)) << k << " did not change: the round was not won";
  for (size_t i = 0; i < atCommits.size(); ++i) {
    int moved = 0;
    for (const auto& [k, absent] : roundKeys) moved += Int(atCommits[i], k, absent) != Int(start, k, absent);
    EXPECT_TRUE(moved == 0 || moved == static_cast<int>(roundKeys.size()))
        << "at commit point " << i << " only " << moved << " of the round's " << roundKeys.size()
        << " keys were on disk:\n  " << Describe(atCommits[i]);
  }
}

}  // namespace
