// Damaged content read at start-up stops the start with the file and the place named, instead of a game
// that runs on without its tables, texts or names. Each fixture in content-faults/ replaces one file of the
// real assets (the rest of the assets are linked in unchanged).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameRoot.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "support/ExpectErrorLog.h"

namespace {

namespace fs = std::filesystem;

// The repository, from the assets folder CTest names (compiler caches may make __FILE__ relative).
fs::path Source() {
  const char* assets = std::getenv("QV_ASSETS");
  return assets && *assets ? fs::path(assets).parent_path()
                           : fs::absolute(fs::path(__FILE__)).parent_path().parent_path().parent_path();
}
const fs::path kSource = Source();

// An assets folder whose top-level folders link to the real ones, except `replaced`'s folder, which is a
// copy with that one file swapped for `fixture`.
fs::path AssetsWith(const fs::path& root, const std::string& replaced, const fs::path& fixture) {
  const fs::path real = kSource / "assets";
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string folder = fs::path(replaced).begin()->string();
  for (const auto& e : fs::directory_iterator(real)) {
    if (e.path().filename() == folder)
      fs::copy(e.path(), root / folder, fs::copy_options::recursive);
    else
      fs::create_directory_symlink(e.path(), root / e.path().filename());
  }
  fs::copy_file(fixture, root / replaced, fs::copy_options::overwrite_existing);
  return root;
}

TEST(ContentFaultStart, ADamagedFileReadAtStartUpStopsTheStartNamingTheFileAndThePlace) {
  struct Case {
    const char* replaced;  // under the assets root
    const char* fixture;   // under tests/app/content-faults
    const char* says;
  };
  const Case cases[] = {
      {"Configs/LevelLockConfig.xml", "unclosed-element.xml", "Configs/LevelLockConfig.xml:4: malformed XML"},
      {"Configs/RolePropConfig.xml", "unclosed-element.xml", "Configs/RolePropConfig.xml:4: malformed XML"},
      {"Configs/data.txt", "data-empty-line.txt", "Configs/data.txt:2"},
      {"Configs/RoleName.txt", "names-one-form.txt", "Configs/RoleName.txt:2"},
      {"Configs/language.txt", "language-duplicate.txt", "Configs/language.txt:3: duplicate key"},
      {"Settings/Physics.json", "truncated.json", "Settings/Physics.json"},
      {"Settings/TagsAndLayers.json", "truncated.json", "Settings/TagsAndLayers.json"},
  };
  const fs::path base = fs::temp_directory_path() / ("qv-content-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replaced);
    app::AppOptions o;
    o.headless = true;
    o.assetsDir =
        AssetsWith(base / "assets", c.replaced, kSource / "tests/app/content-faults" / c.fixture).string();
    o.dataDir = (base / "data").string();
    o.freshData = true;
    o.seed = 1;
    std::ostringstream out, err;
    ResetRegistry::ResetAll();
    try {
      app::QuorvaleApp game(o, out, err);
      game.Start();
      ADD_FAILURE() << "the game started on a damaged " << c.replaced;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  ResetRegistry::ResetAll();
  engine::KeyValueStore::SetDefault(nullptr);
  fs::remove_all(base);
}

TEST(ContentFaultStart, ALevelThatCannotLoadGivesTheStrengthBackAndLeadsToTheMenuWithANotice) {
  testsupport::ExpectErrorLog refused("level 1 could not be loaded, back to the menu: Maps/1.json");
  const fs::path base = fs::temp_directory_path() / ("qv-levelfault-" + std::to_string(::getpid()));
  app::AppOptions o;
  o.headless = true;
  o.assetsDir = AssetsWith(base / "assets", "Maps/1.json",
                           kSource / "tests/app/content-faults/level-unknown-component.json")
                    .string();
  o.dataDir = (base / "data").string();
  o.freshData = true;
  o.seed = 1;
  o.clock = "2026-12-31T10:00:00Z";
  std::ostringstream out, err;
  ResetRegistry::ResetAll();
  {
    app::QuorvaleApp game(o, out, err);
    game.Start();
    // A player past the tutorial (a brand-new one is sent into it by the menu).
    game.GetConsole().Queue("pref-set GetNewRolePlayKey int 1; profile; use-strength; level 1; wait 5",
                            "test");
    for (int i = 0; i < 100000 && game.Shell().Step(); ++i) {
    }
    EXPECT_EQ(GameRoot::LastOutcome(), "load failed");
    EXPECT_EQ(GameMineModel::Ins().Strength, GameMineModel::Ins().StrengthMax)
        << "the strength was not given back";
    EXPECT_EQ(GameLocalSave::GetStrength(), GameMineModel::Ins().StrengthMax);
    engine::Node* ui = game.UiRoot();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->Find("GameMainUi"), nullptr) << "not back in the menu";
    EXPECT_EQ(ui->Find("GameWindowUi"), nullptr) << "the round's HUD stayed";
    auto* tip = ui->GetComponentInChildren<CommonTipWindow>();
    ASSERT_NE(tip, nullptr) << "no notice";
    bool said = false;
    for (auto* text : tip->GetNode()->GetComponentsInChildren<engine::Text>())
      said = said || text->text.find("could not be loaded") != std::string::npos;
    EXPECT_TRUE(said) << "the notice does not say the level could not be loaded";
  }
  ResetRegistry::ResetAll();
  engine::KeyValueStore::SetDefault(nullptr);
  fs::remove_all(base);
}

}  // namespace
