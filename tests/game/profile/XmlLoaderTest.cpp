// The table parsers against hand-made documents: what each record reads, and that every kind of broken
// table stops the load with the file, the line and the attribute in the message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "game/profile/ConfigLoadError.h"
#include "game/profile/ConfigResource.h"
#include "game/profile/LevelLockConfig.h"
#include "game/profile/LevelRewardConfig.h"
#include "game/profile/LevelStarBoxReward.h"
#include "game/profile/RolePropConfig.h"
#include "game/profile/RolePropUpUseConfig.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/profile/TryUseRewardConfig.h"
#include "game/profile/WatchAdActivityConfig.h"
#include "game/profile/XmlLoader.h"

namespace {

// Serves tables from memory: resource "Configs/<name>" is the file "Configs/<name>.xml".
class TableFixture : public ::testing::Test {
 protected:
  // The lookup uses the path without an extension, while the returned Text carries the name with
  // ".xml", which is the name that fault messages show. A table that was not Put yields nullopt,
  // and the load then fails as not found. The lambda captures this fixture, so it must be
  // uninstalled before the fixture is destroyed.
  void SetUp() override {
    ConfigResource::SetReader([this](const std::string& path) -> std::optional<ConfigResource::Text> {
      const auto it = files_.find(path);
      if (it == files_.end()) return std::nullopt;
      return ConfigResource::Text{path + ".xml", it->second};
    });
  }
  // An empty function replaces the reader that points into this fixture, so no later test can call
  // it.
  void TearDown() override { ConfigResource::SetReader({}); }
  // The table name comes without folder or extension. A second Put under the same name replaces
  // the earlier text.
  void Put(const std::string& table, const std::string& xml) { files_["Configs/" + table] = xml; }

  // Resource path without ".xml" mapped to the document text. Each test gets a new fixture, so no
  // table carries over from one test to the next.
  std::map<std::string, std::string> files_;
};

using TableParsingTest = TableFixture;

// The map is keyed by the id as text, so "1" and "10" are separate keys and no number is parsed
// from them. Only gem may be left out; the broken tables below show that a missing coin or exp
// stops the load.
TEST_F(TableParsingTest, LevelRewardReadsRequiredAndOptionalAttributes) {
  Put("LevelRewardConfig", R"(<Root>
  <L id="1" coin="45" exp="110"/>
  <L id="10" coin="180" exp="300" gem="5"/>
</Root>)");
  const auto map = LevelRewardConfig::ParseConfig();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("1").Coin, 45);
  EXPECT_EQ(map.at("1").Exp, 110);
  EXPECT_EQ(map.at("1").Gem, 0) << "a reward without \"gem\" pays no gems";
  EXPECT_EQ(map.at("10").Gem, 5);
  EXPECT_EQ(map.at("10").Id, "10");
}

// Zero stands in only for an absent attribute. One that is present but malformed, such as
// NeedLv="1.5", fails the load, as the broken tables below check.
TEST_F(TableParsingTest, LevelLockDefaultsMissingNumbersToZero) {
  Put("LevelLockConfig", R"(<R><Lock Id="31" NeedStar="57" CalStart="1" CalEnd="30"/><Lock Id="5"/></R>)");
  const auto map = LevelLockConfig::ParseConfig();
  EXPECT_EQ(map.at("31").NeedStar, 57);
  EXPECT_EQ(map.at("31").NeedLv, 0);
  EXPECT_EQ(map.at("31").CalEnd, 30);
  EXPECT_EQ(map.at("5").NeedStar, 0);
  EXPECT_EQ(map.at("5").CalStart, 0);
}

// The Star values 24, 0 and 86 are deliberately out of order: a parser that sorted the boxes would
// put the one without Star first and fail the index checks. A group without boxes still gets its
// entry, with an empty list.
TEST_F(TableParsingTest, StarBoxesKeepDocumentOrderAndDefaultStarToZero) {
  Put("LevelStarBoxReward", R"(<R>
  <G Id="100" LevelStart="1" LevelEnd="30">
    <B Star="24" Coin="300"/>
    <B Coin="5" Gem="7" RoleId="1000002"/>
    <B Star="86" Gem="50"/>
  </G>
  <G Id="400" LevelStart="3000" LevelEnd="3002"/>
</R>)");
  const auto map = LevelStarBoxReward::ParseConfig();
  const LevelStarBoxReward& g = map.at("100");
  EXPECT_EQ(g.LevelStart, 1);
  EXPECT_EQ(g.LevelEnd, 30);
  ASSERT_EQ(g.Data.size(), 3u);
  EXPECT_EQ(g.Data[0].Star, 24);
  EXPECT_EQ(g.Data[0].Gem, 0);
  EXPECT_EQ(g.Data[1].Star, 0) << "a box without \"Star\" needs no stars";
  EXPECT_EQ(g.Data[1].RoleId, "1000002");
  EXPECT_EQ(g.Data[2].Star, 86);
  EXPECT_EQ(g.Data[2].RoleId, "");
  EXPECT_TRUE(map.at("400").Data.empty());
}

// Properties are child elements found by name, and an unknown one such as Tuning is passed over.
// Spaces around the number in Speed are accepted, whereas an integer attribute with a leading
// space is refused (see FosterCoinWithSpace). Skins are reached by look id, then skin id, then
// colour id, all kept as text.
TEST_F(TableParsingTest, RolesReadPropertiesSkinsAndColours) {
  Put("RolePropConfig", R"(<R>
  <Role id="1" name="豆豆">
    <Speed> 8.25 </Speed><Jump>5</Jump><Mass>1.5</Mass><ControlTime>4.0</ControlTime>
    <Tuning>ignored</Tuning>
    <Skins>
      <Look id="0">
        <Skin id="001" name="豆豆" price="0" desc="经典" isSkin="false">
          <Color id="001" name="樱桃红豆豆" price="0"/>
          <Color id="002" name="天空蓝豆豆" price="800" type="1"/>
        </Skin>
        <Skin id="002" name="西瓜豆" price="1500"/>
      </Look>
      <Look id="1"/>
    </Skins>
  </Role>
  <Role id="4" name="兔兔"><Skins><Look id="0"><Skin id="001" name="兔兔" price="500" type="1"/></Look></Skins></Role>
</R>)");
  const auto map = RolePropConfig::ParseConfig();
  const RolePropConfig& r = map.at("1");
  EXPECT_EQ(r.Name, "豆豆");
  EXPECT_FLOAT_EQ(r.Speed, 8.25f);
  EXPECT_FLOAT_EQ(r.Jump, 5.0f);
  EXPECT_FLOAT_EQ(r.Mass, 1.5f);
  EXPECT_FLOAT_EQ(r.ControlTime, 4.0f);
  EXPECT_FLOAT_EQ(r.GroundTime, 0.0f) << "a missing property element leaves 0";
  ASSERT_EQ(r.AllSkins.size(), 2u);
  // A look without skins still has an entry, so looking it up gives an empty map and does not
  // throw.
  EXPECT_TRUE(r.AllSkins.at("1").empty());

  const SkinData& skin = r.AllSkins.at("0").at("001");
  EXPECT_TRUE(skin.IsSkin) << "isSkin is a presence flag: \"false\" still marks a skin";
  EXPECT_EQ(skin.Type, "0");
  // Colors may be unset, so this must be an ASSERT: it ends the test before the dereferences
  // below.
  ASSERT_TRUE(skin.Colors);
  ASSERT_EQ(skin.Colors->size(), 2u);
  const SkinData& red = skin.Colors->at("001");
  EXPECT_EQ(red.Type, "0") << "a colour without \"type\" is bought with coins";
  EXPECT_EQ(red.Desc, "经典") << "a colour takes its description from its skin";
  EXPECT_TRUE(red.IsSkin);
  EXPECT_EQ(skin.Colors->at("002").Type, "1");
  EXPECT_EQ(skin.Colors->at("002").Price, "800");

  const SkinData& melon = r.AllSkins.at("0").at("002");
  EXPECT_FALSE(melon.Colors) << "a skin without children has no colour map";
  EXPECT_FALSE(melon.IsSkin);
  EXPECT_EQ(melon.Desc, "");
  // The skin's own type attribute is read here; the first skin above has none and falls back to
  // "0".
  EXPECT_EQ(map.at("4").AllSkins.at("0").at("001").Type, "1");
}

// Type is not written in the table but derived from the attributes: a RoleId gives 2 even when
// Coin is there too, Coin alone gives 1, and anything else gives 0. Day 3 has no reward attribute
// at all and so ends as type 0. More counts by its presence, so More="" is true.
TEST_F(TableParsingTest, SevenDayTypeFollowsWhichRewardIsPresent) {
  Put("SevenDayActivityConfig", R"(<R Seconds="604800">
  <D Id="0" Gem="20"/>
  <D Id="1" Coin="300"/>
  <D Id="2" Coin="300" RoleId="4000001" Desc="第七天大礼:兔兔角色" More=""/>
  <D Id="3"/>
</R>)");
  const SevenDayActivityConfig c = SevenDayActivityConfig::ParseConfig();
  // The total comes from the root element's Seconds, not from the days: 7 * 86400 = 604800.
  EXPECT_EQ(c.TotalTime, 604800);
  EXPECT_EQ(c.Days.at("0").Type, 0);
  EXPECT_EQ(c.Days.at("0").Gem, 20);
  EXPECT_EQ(c.Days.at("1").Type, 1);
  EXPECT_EQ(c.Days.at("1").Coin, 300);
  EXPECT_EQ(c.Days.at("2").Type, 2) << "a look wins over coins";
  EXPECT_EQ(c.Days.at("2").RoleId, "4000001");
  EXPECT_TRUE(c.Days.at("2").More);
  EXPECT_FALSE(c.Days.at("1").More);
  EXPECT_EQ(c.Days.at("3").Type, 0) << "neither coins nor a look: a gem reward";
}

// The largest signed 32-bit value is 2147483647, so reading either id through an int on the way
// would fail or change it. The same documents check that a stage with only an Id reads as zero and
// empty text.
TEST_F(TableParsingTest, AppearanceIdsOfEveryRoleFamilyFitTheRewardFields) {
  // 3000001002 and 8000001001 are beyond 32 bits; they must arrive intact.
  Put("WatchAdActivityConfig",
      R"(<R><S Id="2" NeedCount="8" RoleId="3000001002" TotalTime="259200" Desc="第三阶段"/>
<S Id="3"/></R>)");
  Put("TryUseRewardConfig",
      R"(<R><O Id="0" Count="3" Reward="8000001001" Try="2000001001" DescName="a" Desc="x\ny" Icon="Try"/></R>)");
  const auto stages = WatchAdActivityConfig::ParseConfig();
  EXPECT_EQ(stages.at("2").RoleId, 3000001002LL);
  EXPECT_EQ(stages.at("2").TotalTime, 259200);
  EXPECT_EQ(stages.at("3").NeedCount, 0);
  EXPECT_EQ(stages.at("3").Desc, "");
  const auto offers = TryUseRewardConfig::ParseConfig();
  EXPECT_EQ(offers.at("0").Reward, 8000001001LL);
  EXPECT_EQ(offers.at("0").Try, 2000001001LL);
  // The table is a raw string, so the attribute holds a backslash followed by the letter n. The
  // parser must not turn them into a line feed.
  EXPECT_EQ(offers.at("0").Desc, "x\\ny") << "the two characters stay as written; the window breaks the line";
}

// An offer's Icon and DescName become empty text when absent, but its Count, Reward and Try are
// required, which is why this minimal offer still carries all three.
TEST_F(TableParsingTest, FosterPricesAndTextsReadWithoutPresenceTestBecomeEmpty) {
  Put("RolePropUpUseConfig", R"(<R><U Id="0" Gem="8" Coin="100"/><U Id="38" Gem="284" Coin="3410"/></R>)");
  const auto prices = RolePropUpUseConfig::ParseConfig();
  EXPECT_EQ(prices.at("38").Coin, 3410);
  EXPECT_EQ(prices.at("38").Gem, 284);
  Put("TryUseRewardConfig", R"(<R><O Id="0" Count="1" Reward="1" Try="1"/></R>)");
  const auto offers = TryUseRewardConfig::ParseConfig();
  EXPECT_EQ(offers.at("0").Icon, "");
  EXPECT_EQ(offers.at("0").DescName, "");
}

// ---- broken tables ----

struct BrokenCase {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  const char* table;
  // Runs the loader for the table. Wrapping it in a function lets one test body serve loaders with
  // different result types.
  std::function<void()> parse;
  const char* xml;
  int line;               // expected line of the fault
  // Faults that belong to no attribute, such as a stray comment or malformed XML, expect empty
  // text. For a bad property element, such as Speed in a role, the element's name is expected
  // here.
  const char* attribute;  // expected attribute ("" when none)
  const char* reason;     // a piece of the message
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BrokenCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the in-memory tables with the case parameter. Every case runs on a fixture of its own and
// therefore sees only the table it puts there.
class BrokenTableTest : public TableFixture, public ::testing::WithParamInterface<BrokenCase> {};

// Checks each fault twice: through the error's accessors, and again in the text of what(), since
// the message is what a person editing the table gets to see. An exception of another type is not
// caught here, and GoogleTest reports it as a failure.
TEST_P(BrokenTableTest, StopsTheLoadNamingFileLineAndAttribute) {
  const BrokenCase& c = GetParam();
  Put(c.table, c.xml);
  try {
    c.parse();
    // Reached only when no exception came. FAIL records the failure and returns, so the checks in
    // the handler are skipped.
    FAIL() << "the table loaded";
  } catch (const ConfigLoadError& e) {
    const std::string file = std::string("Configs/") + c.table + ".xml";
    EXPECT_EQ(e.File(), file);
    EXPECT_EQ(e.Line(), c.line) << e.what();
    EXPECT_EQ(e.Attribute(), c.attribute) << e.what();
    const std::string what = e.what();
    EXPECT_NE(what.find(file + ":" + std::to_string(c.line) + ":"), std::string::npos) << what;
    // The attribute clause is required only when the case names one.
    if (*c.attribute != '\0') {
      EXPECT_NE(what.find(std::string("attribute \"") + c.attribute + "\""), std::string::npos) << what;
    }
    // Just a fragment is compared, often the rejected value in quotes, so rewording the rest of a
    // message does not break the cases. The exact wording of one message is pinned in the on-disk
    // test below.
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
}

// These wrappers drop the parsed result, because a broken table is expected to throw before there
// is one.
const auto kRewards = [] { LevelRewardConfig::ParseConfig(); };
const auto kLocks = [] { LevelLockConfig::ParseConfig(); };
const auto kBoxes = [] { LevelStarBoxReward::ParseConfig(); };
const auto kRoles = [] { RolePropConfig::ParseConfig(); };
const auto kFoster = [] { RolePropUpUseConfig::ParseConfig(); };
const auto kSeven = [] { SevenDayActivityConfig::ParseConfig(); };
const auto kStages = [] { WatchAdActivityConfig::ParseConfig(); };
const auto kOffers = [] { TryUseRewardConfig::ParseConfig(); };

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTableTest,
    ::testing::Values(
        BrokenCase{"MissingRequiredCoin", "LevelRewardConfig", kRewards,
                   "<R>\n  <L id=\"0\" coin=\"1\" exp=\"1\"/>\n  <L id=\"1\" exp=\"110\"/>\n</R>", 3, "coin",
                   "missing"},
        BrokenCase{"MissingRequiredExp", "LevelRewardConfig", kRewards, "<R><L id=\"1\" coin=\"5\"/></R>", 1,
                   "exp", "missing"},
        BrokenCase{"CoinWithTrailingLetters", "LevelRewardConfig", kRewards,
                   "<R>\n<L id=\"1\" coin=\"12a\" exp=\"1\"/></R>", 2, "coin", "\"12a\""},
        BrokenCase{"EmptyCoin", "LevelRewardConfig", kRewards, "<R>\n<L id=\"1\" coin=\"\" exp=\"1\"/></R>",
                   2, "coin", "not a 32-bit"},
        BrokenCase{"CoinWithPlusSign", "LevelRewardConfig", kRewards,
                   "<R><L id=\"1\" coin=\"+5\" exp=\"1\"/></R>", 1, "coin", "\"+5\""},
        BrokenCase{"CoinBeyond32Bits", "LevelRewardConfig", kRewards,
                   "<R><L id=\"1\" coin=\"3000000000\" exp=\"1\"/></R>", 1, "coin", "3000000000"},
        BrokenCase{"MalformedOptionalGem", "LevelRewardConfig", kRewards,
                   "<R>\n\n<L id=\"1\" coin=\"1\" exp=\"1\" gem=\"five\"/></R>", 3, "gem", "\"five\""},
        BrokenCase{"DuplicateLevelId", "LevelRewardConfig", kRewards,
                   "<R>\n<L id=\"7\" coin=\"1\" exp=\"1\"/>\n<L id=\"8\" coin=\"1\" exp=\"1\"/>\n"
                   "<L id=\"7\" coin=\"2\" exp=\"2\"/>\n</R>",
                   4, "id", "duplicate id \"7\""},
        BrokenCase{"CommentAmongRecords", "LevelLockConfig", kLocks,
                   "<R>\n<Lock Id=\"2\"/>\n<!-- <Lock Id=\"3\" NeedStar=\"9\"/> -->\n</R>", 3, "", "comment"},
        BrokenCase{"TextAmongRecords", "LevelLockConfig", kLocks, "<R>\n<Lock Id=\"2\"/>\nstray\n</R>", 2, "",
                   "text"},
        BrokenCase{"ProcessingInstructionAmongRecords", "LevelLockConfig", kLocks,
                   "<R>\n\n<?tool x?><Lock Id=\"2\"/></R>", 3, "", "processing instruction"},
        BrokenCase{"DuplicateLockId", "LevelLockConfig", kLocks, "<R><Lock Id=\"2\"/>\n<Lock Id=\"2\"/></R>",
                   2, "Id", "duplicate"},
        BrokenCase{"MalformedOptionalNeedLv", "LevelLockConfig", kLocks,
                   "<R><Lock Id=\"2\" NeedLv=\"1.5\"/></R>", 1, "NeedLv", "\"1.5\""},
        BrokenCase{"CommentInsideStarBoxRecord", "LevelStarBoxReward", kBoxes,
                   "<R>\n<G Id=\"100\" LevelStart=\"1\" LevelEnd=\"30\">\n<B Star=\"3\"/>\n<!-- later "
                   "-->\n</G>\n</R>",
                   4, "", "comment"},
        BrokenCase{"StarBoxWithoutLevelEnd", "LevelStarBoxReward", kBoxes,
                   "<R>\n<G Id=\"100\" LevelStart=\"1\"/></R>", 2, "LevelEnd", "missing"},
        BrokenCase{"BoxWithMalformedStar", "LevelStarBoxReward", kBoxes,
                   "<R><G Id=\"1\" LevelStart=\"1\" LevelEnd=\"2\">\n<B Star=\"x\"/></G></R>", 2, "Star",
                   "\"x\""},
        BrokenCase{"RoleSpeedNotANumber", "RolePropConfig", kRoles,
                   "<R>\n<Role id=\"1\">\n<Speed>fast</Speed>\n</Role>\n</R>", 3, "Speed", "\"fast\""},
        BrokenCase{"RoleJumpWithComma", "RolePropConfig", kRoles,
                   "<R><Role id=\"1\"><Jump>5,5</Jump></Role></R>", 1, "Jump", "\"5,5\""},
        BrokenCase{"CommentInsideRole", "RolePropConfig", kRoles,
                   "<R>\n<Role id=\"1\">\n<Speed>8</Speed>\n<!-- no jump yet -->\n</Role>\n</R>", 4, "",
                   "comment"},
        BrokenCase{"CommentBetweenSkins", "RolePropConfig", kRoles,
                   "<R><Role id=\"1\"><Skins>\n<Look id=\"0\">\n<Skin id=\"001\"/>\n<!-- 002 "
                   "-->\n</Look></Skins></Role></R>",
                   4, "", "comment"},
        BrokenCase{
            "DuplicateColour", "RolePropConfig", kRoles,
            "<R><Role id=\"1\"><Skins><Look id=\"0\"><Skin id=\"001\">\n<C id=\"001\"/>\n<C id=\"001\"/>\n"
            "</Skin></Look></Skins></Role></R>",
            3, "id", "duplicate id \"001\""},
        BrokenCase{"DuplicateSkin", "RolePropConfig", kRoles,
                   "<R><Role id=\"1\"><Skins><Look id=\"0\">\n<Skin id=\"001\"/>\n<Skin "
                   "id=\"001\"/></Look></Skins></Role></R>",
                   3, "id", "duplicate"},
        BrokenCase{"DuplicateRoleFamily", "RolePropConfig", kRoles,
                   "<R>\n<Role id=\"2\"/>\n<Role id=\"2\"/>\n</R>", 3, "id", "duplicate"},
        BrokenCase{"FosterWithoutGem", "RolePropUpUseConfig", kFoster, "<R>\n<U Id=\"0\" Coin=\"100\"/></R>",
                   2, "Gem", "missing"},
        BrokenCase{"FosterCoinWithSpace", "RolePropUpUseConfig", kFoster,
                   "<R><U Id=\"0\" Gem=\"1\" Coin=\" 100\"/></R>", 1, "Coin", "\" 100\""},
        BrokenCase{"SevenDayDuplicateDay", "SevenDayActivityConfig", kSeven,
                   "<R>\n<D Id=\"0\" Gem=\"1\"/>\n<D Id=\"0\" Coin=\"2\"/>\n</R>", 3, "Id", "duplicate"},
        BrokenCase{"SevenDayMalformedSeconds", "SevenDayActivityConfig", kSeven, "<R Seconds=\"week\">\n</R>",
                   1, "Seconds", "64-bit"},
        BrokenCase{"SevenDayMalformedCoin", "SevenDayActivityConfig", kSeven,
                   "<R>\n\n<D Id=\"1\" Coin=\"lots\"/></R>", 3, "Coin", "\"lots\""},
        BrokenCase{"StageRoleIdNotANumber", "WatchAdActivityConfig", kStages,
                   "<R>\n<S Id=\"0\" RoleId=\"1000002a\"/></R>", 2, "RoleId", "64-bit"},
        BrokenCase{"OfferWithoutTry", "TryUseRewardConfig", kOffers,
                   "<R>\n<O Id=\"0\" Count=\"3\" Reward=\"2000001001\"/>\n</R>", 2, "Try", "missing"},
        BrokenCase{"OfferCountMissing", "TryUseRewardConfig", kOffers,
                   "<R><O Id=\"0\" Reward=\"1\" Try=\"1\"/></R>", 1, "Count", "missing"},
        BrokenCase{"TruncatedFile", "LevelRewardConfig", kRewards,
                   "<R>\n<L id=\"0\" coin=\"1\" exp=\"1\"/>\n<L id=\"1\" coin=\"4", 3, "", "malformed XML"},
        BrokenCase{"TruncatedAfterRecords", "LevelLockConfig", kLocks,
                   "<R>\n<Lock Id=\"1\"/>\n<Lock Id=\"2\"/>\n", 3, "", "malformed XML"},
        BrokenCase{"MismatchedClosingTag", "RolePropUpUseConfig", kFoster,
                   "<R>\n<U Id=\"0\" Gem=\"1\" Coin=\"1\">\n</V>\n</R>", 3, "", "malformed XML"},
        BrokenCase{"EmptyDocument", "TryUseRewardConfig", kOffers, "", 1, "", "malformed XML"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// Nothing is Put, so the reader returns nullopt. The error then names the resource path without
// ".xml", because the file name would have come with the text that was not found.
TEST_F(TableParsingTest, MissingResourceNamesThePath) {
  try {
    LevelRewardConfig::ParseConfig();
    FAIL() << "loaded a table that does not exist";
  } catch (const ConfigLoadError& e) {
    EXPECT_EQ(e.File(), "Configs/LevelRewardConfig");
    EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
  }
}

// Uses real files and the folder reader in place of the in-memory fixture, so it has to put back
// the reader and delete the folder itself. Messages must name the table relative to the root
// folder, without the temporary path in front.
TEST(XmlLoaderTest, TablesOnDiskAreNamedByTheirFileInMessages) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qv-tables-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Configs");
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // loader opens the file.
  std::ofstream(root / "Configs" / "LevelRewardConfig.xml")
      << "<R>\n<L id=\"0\" coin=\"100\" exp=\"100\"/>\n</R>\n";
  std::ofstream(root / "Configs" / "LevelLockConfig.xml") << "<R>\n\n<Lock Id=\"2\" NeedStar=\"x\"/>\n</R>\n";
  ConfigResource::SetReader(ConfigResource::FolderReader(root.string()));
  EXPECT_EQ(LevelRewardConfig::ParseConfig().at("0").Coin, 100);
  try {
    LevelLockConfig::ParseConfig();
    // ADD_FAILURE lets the test continue, where FAIL would return and skip the clean-up at the
    // end.
    ADD_FAILURE() << "loaded";
  } catch (const ConfigLoadError& e) {
    EXPECT_STREQ(e.what(),
                 "Configs/LevelLockConfig.xml:3: attribute \"NeedStar\": <Lock>: \"x\" is not a 32-bit "
                 "decimal integer");
  }
  // No fixture does this here. Left in place, the folder reader would serve later code from a
  // folder that is about to be deleted.
  ConfigResource::SetReader({});
  std::filesystem::remove_all(root);
}

TEST(XmlLoaderTest, LineNumbersCountFromOneAndFollowLineFeeds) {
  const XmlLoader xml = XmlLoader::FromText("t.xml", "<R>\r\n<A/>\r\n\r\n<B/></R>");
  const std::vector<pugi::xml_node> children = xml.Elements(xml.Root());
  // Must stop the test when it fails, since the checks below index both children.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(xml.LineOf(xml.Root()), 1);
  EXPECT_EQ(xml.LineOf(children[0]), 2);
  EXPECT_EQ(xml.LineOf(children[1]), 4);
}

// Comments are refused only among the records, where the broken tables above expect a fault. Here
// one stands before the root and one after it, and Elements still returns the single record.
TEST(XmlLoaderTest, CommentsOutsideTheRootAreAllowed) {
  // The generated tables start with a declaration and a comment before the root.
  const XmlLoader xml = XmlLoader::FromText(
      "t.xml", "<?xml version=\"1.0\"?>\n<!-- generated -->\n<R><A x=\"1\"/></R>\n<!-- end -->\n");
  ASSERT_EQ(xml.Elements(xml.Root()).size(), 1u);
  EXPECT_EQ(xml.RequiredInt(xml.Elements(xml.Root())[0], "x"), 1);
}

// Covers the edges of both widths. The value of c is the lowest a 32-bit read accepts, and d is
// one more than the highest, 2147483647 + 1, so the same text throws as an int and reads as a
// 64-bit value.
TEST(XmlLoaderTest, IntegersAcceptNegativeValuesAndTheir64BitRange) {
  const XmlLoader xml = XmlLoader::FromText(
      "t.xml", "<R a=\"-12\" b=\"9223372036854775807\" c=\"-2147483648\" d=\"2147483648\"/>");
  EXPECT_EQ(xml.RequiredInt(xml.Root(), "a"), -12);
  EXPECT_EQ(xml.RequiredInt64(xml.Root(), "b"), INT64_MAX);
  EXPECT_EQ(xml.RequiredInt(xml.Root(), "c"), INT32_MIN);
  EXPECT_THROW(xml.RequiredInt(xml.Root(), "d"), ConfigLoadError);
  EXPECT_EQ(xml.RequiredInt64(xml.Root(), "d"), 2147483648LL);
  // An absent attribute gives back the caller's default, with 42 chosen so that a fixed zero would
  // be noticed.
  EXPECT_EQ(xml.OptionalInt(xml.Root(), "absent", 42), 42);
}

}  // namespace
