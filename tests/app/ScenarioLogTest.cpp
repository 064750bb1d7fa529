// Scripted runs judge the log: a fault that only reaches a warning or an error line (a window whose template
// lost a part, a hook that threw) fails the script unless the script declares that line with expect-log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/QuorvaleApp.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameMineModel.h"
#include "support/ExpectErrorLog.h"

namespace {

namespace fs = std::filesystem;

fs::path Source() {
  const char* assets = std::getenv("QV_ASSETS");
  return assets && *assets ? fs::path(assets).parent_path()
                           : fs::absolute(fs::path(__FILE__)).parent_path().parent_path().parent_path();
}

// The real assets, with the result window's template stripped of its win panel ("back/win"), the way a
// careless edit of the layout would leave it.
fs::path AssetsWithoutWinPanel(const fs::path& root) {
  const fs::path real = Source() / "assets";
  fs::remove_all(root);
  fs::create_directories(root);
  for (const auto& e : fs::directory_iterator(real)) {
    if (e.path().filename() == "Prefab")
      fs::copy(e.path(), root / "Prefab", fs::copy_options::recursive);
    else
      fs::create_directory_symlink(e.path(), root / e.path().filename());
  }
  const fs::path file = root / "Prefab/Ui/GameResultWindow.json";
  nlohmann::json window = nlohmann::json::parse(std::ifstream(file));
  for (auto& child : window["children"])
    if (child["name"] == "back") {
      auto& kids = child["children"];
      for (auto it = kids.begin(); it != kids.end(); ++it)
        if ((*it)["name"] == "win") {
          kids.erase(it);
          break;
        }
    }
  std::ofstream(file) << window.dump();
  return root;
}

class ScenarioLog : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetRegistry::ResetAll();
    engine::KeyValueStore::SetDefault(nullptr);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  /// Runs a script file as CTest runs the scenarios; returns the exit code.
  int RunScript(const fs::path& script, const fs::path& assets) {
    app::AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0f / 60.0f;
    o.seed = 1;
    o.assetsDir = assets.string();
    o.dataDir = (base_ / "data").string();
    o.freshData = true;
    o.scripts = {script.string()};
    o.strictLog = true;
    ResetRegistry::ResetAll();
    app::QuorvaleApp game(o, out, err);
    game.Start();
    return game.Run();
  }
  fs::path Script(const std::string& name, const std::string& text) {
    fs::create_directories(base_);
    const fs::path p = base_ / name;
    std::ofstream(p) << text;
    return p;
  }

  const fs::path base_ = fs::temp_directory_path() / ("qv-scenario-log-" + std::to_string(::getpid()));
  std::ostringstream out, err;
};

TEST_F(ScenarioLog, TheRoundResultScenarioFailsOnAResultWindowWithoutItsWinPanel) {
  const fs::path assets = AssetsWithoutWinPanel(base_ / "assets");
  const int code = RunScript(Source() / "tests/scenarios/round_result.qvs", assets);
  EXPECT_EQ(code, 3) << err.str();
  EXPECT_NE(err.str().find("unexpected log line: [warning] GameResultWindow: no \"back/win\""),
            std::string::npos)
      << err.str();
}

TEST_F(ScenarioLog, ExpectLogDeclaresTheLinesAScriptProvokesAndIsItselfChecked) {
  const fs::path assets = AssetsWithoutWinPanel(base_ / "assets");
  struct Case {
    const char* name;
    const char* script;
    int code;
    const char* says;  // in the error output ("" for nothing)
  };
  const Case cases[] = {
      {"declared",
       "expect-log warning \"GameResultWindow: no\"\nexpect-log warning \"result windows: no label\"\n"
       "open GameResultWindow\nwait 0.5\nquit\n",
       0, ""},
      {"one kind left undeclared",
       "expect-log warning \"GameResultWindow: no\"\nopen GameResultWindow\nwait 0.5\nquit\n", 3,
       "unexpected log line: [warning] result windows: no label"},
      {"declared but never written", "expect-log error \"no such line\"\nwait 0.1\nquit\n", 3,
       "expected log line never written: [error] \"no such line\""},
      {"a bad level", "expect-log notice \"x\"\nquit\n", 2, "the level must be 'warning' or 'error'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err.str("");
    EXPECT_EQ(RunScript(Script("case.qvs", c.script), assets), c.code) << err.str();
    if (*c.says) {
      EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
  }
}

}  // namespace
