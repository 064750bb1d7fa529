// Lookups in the three languages, the fallbacks for keys the table does not know, the once-only warning, the
// runner names, the table formats and the first-run language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/ConfigLoadError.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"

namespace {

constexpr std::string_view kLanguageKey = GameLocalSave::Key::GameLanguage;

// A small table, a fresh save store, and the warnings the model writes.
class LanguageFixture : public ::testing::Test {
 protected:
  // The model is a single instance that outlives each test, so both tables are loaded again here.
  // A test that replaces the names or tries a broken table therefore cannot affect the next one.
  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    // Columns are split at "(" in the order key, English, traditional Chinese. The lines differ on
    // purpose: one has stray blanks, a tab and a carriage return, one has no third column, and one
    // has an empty second column.
    Model().LoadTxtToDicFromText("Configs/language.txt",
                                 "header(line(ignored\n"
                                 "体力不足(Not enough energy(體力不足\n"
                                 "  第{0}关\t(Level {0}(第{0}關  \r\n"
                                 "只有英文(English only\n"
                                 "名((名\n");
    // Each name line holds the simplified, English and traditional forms of one runner. Three
    // runners follow the header, a count that later tests rely on.
    Model().LoadNameFromText("Configs/RoleName.txt",
                             "简(English(繁\n闪电(Flash(閃電\n布丁(Pudding(布丁\n奶糖(Toffee(奶糖\n");
    // A missing key is reported only once, and that memory lives in the shared model. Without the
    // reset, a key reported by an earlier test would stay silent here and the warning counts would
    // depend on test order.
    Model().ResetWarnings();
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warn) warnings_.push_back(line);
    });
  }
  // The listener captures this fixture, so it must be gone before the fixture is destroyed. The
  // language source and the default store are process-wide and are put back for the same reason.
  void TearDown() override {
    engine::Log::RemoveListener(listener_);
    GameLanguageModel::SetSystemLanguageSource({});
    engine::KeyValueStore::SetDefault(nullptr);
  }
  static GameLanguageModel& Model() { return GameLanguageModel::Ins(); }
  // Writes only to the save store. The model picks the language up from there at the next lookup,
  // so no call on the model is needed after it.
  static void Use(int language) { GameLocalSave::SetLanguage(kLanguageKey, language); }
  // Counts lines that contain the text, not occurrences: a line that holds it twice still adds
  // one.
  int WarningsAbout(const std::string& text) const {
    int n = 0;
    for (const std::string& w : warnings_) n += w.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  int listener_ = 0;
  std::vector<std::string> warnings_;
};

using GameLanguageModelTest = LanguageFixture;

TEST_F(GameLanguageModelTest, KnownKeysFollowTheStoredLanguage) {
  struct Case {
    int language;
    const char* key;
    const char* shown;
  };
  // Two rows are edge cases. "名" has an empty English column, which is shown as empty text and
  // does not fall back to the key; language 7 is out of range and behaves like 0.
  for (const Case c : {Case{0, "体力不足", "体力不足"}, Case{1, "体力不足", "體力不足"},
                       Case{2, "体力不足", "Not enough energy"}, Case{2, "第{0}关", "Level {0}"},
                       Case{1, "第{0}关", "第{0}關"}, Case{2, "名", ""}, Case{7, "体力不足", "体力不足"}}) {
    Use(c.language);
    EXPECT_EQ(Model().GetRealLanguage(c.key), c.shown) << "language " << c.language << ", key " << c.key;
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(GameLanguageModelTest, LinesAreTrimmedAndTabsRemovedBeforeSplitting) {
  // "  第{0}关\t(Level {0}(第{0}關  \r" was stored under the bare key with untouched inner spaces.
  EXPECT_EQ(Model().Chinese2EnglishDic.at("第{0}关"), "Level {0}");
  // The third column stood at the end of the line, next to the trailing blanks and the carriage
  // return, so an untrimmed line would show up here.
  EXPECT_EQ(Model().Chinese2ExChineseDic.at("第{0}关"), "第{0}關");
  EXPECT_EQ(Model().Chinese2EnglishDic.count("header"), 0u) << "the first line is a header";
}

TEST_F(GameLanguageModelTest, UnknownKeysFallBackAsTheLanguageDemands) {
  Use(0);
  EXPECT_EQ(Model().GetRealLanguage("不在 表里"), "不在 表里") << "language 0 shows the key as written";
  Use(2);
  EXPECT_EQ(Model().GetRealLanguage("不在 表里"), "不在表里") << "languages 1 and 2 drop the spaces";
  Use(1);
  EXPECT_EQ(Model().GetRealLanguage("不在 表里"), "不在表里");
  EXPECT_EQ(Model().GetRealLanguage(""), "");
  // Spaces in the key do not stop a known entry from being found.
  Use(2);
  EXPECT_EQ(Model().GetRealLanguage("体力 不足"), "Not enough energy");
}

// A line with a single "(" is accepted in this table, although the name list insists on three
// forms. The absent third column falls back to the key, unlike a column that is present but empty.
TEST_F(GameLanguageModelTest, AnEntryWithoutTraditionalChineseFallsBackToTheKey) {
  Use(1);
  EXPECT_EQ(Model().GetRealLanguage("只有英文"), "只有英文");
  Use(2);
  EXPECT_EQ(Model().GetRealLanguage("只有英文"), "English only");
  EXPECT_TRUE(warnings_.empty()) << "the entry is in the table: nothing is missing";
}

TEST_F(GameLanguageModelTest, AMissingKeyIsReportedOnceWhateverTheLanguage) {
  // Both spellings become the same key once the space is dropped. The six lookups in this loop and
  // the GetEnglish call after it must therefore share one warning.
  for (int language = 0; language < 3; ++language) {
    Use(language);
    Model().GetRealLanguage("缺少的 文字");
    Model().GetRealLanguage("缺少的文字");
  }
  Model().GetEnglish("缺少的文字");
  EXPECT_EQ(WarningsAbout("缺少的"), 1) << ::testing::PrintToString(warnings_);
  Model().GetRealLanguage("另一个");
  EXPECT_EQ(WarningsAbout("另一个"), 1);
  // The total catches warnings that mention neither text.
  EXPECT_EQ(warnings_.size(), 2u);
}

// Runner names go through the same lookup as other texts but are not in the text table, so the
// model has to recognise them to stay quiet.
TEST_F(GameLanguageModelTest, RunnerNamesAreNotReportedAsMissingKeys) {
  for (int language = 0; language < 3; ++language) {
    Use(language);
    Model().GetRealLanguage(Model().RandomName());
  }
  // The language is still 2 from the loop. The traditional form must be known here as well, so all
  // forms count and not just those of the current language.
  Model().GetRealLanguage("Flash");
  Model().GetRealLanguage("閃電");
  EXPECT_TRUE(warnings_.empty()) << ::testing::PrintToString(warnings_);
}

// A key without Chinese characters needs no translation, so its absence is no mistake. The space
// rule still applies to it: "x 10" becomes "x10".
TEST_F(GameLanguageModelTest, TextsWithoutChineseAreShownAsTheyAreWithoutAWarning) {
  Use(2);
  EXPECT_EQ(Model().GetRealLanguage("--:--"), "--:--");
  EXPECT_EQ(Model().GetRealLanguage("x 10"), "x10");
  Use(1);
  EXPECT_EQ(Model().GetRealLanguage("07:00"), "07:00");
  EXPECT_TRUE(warnings_.empty()) << ::testing::PrintToString(warnings_);
}

TEST_F(GameLanguageModelTest, RandomNameUsesTheSameEntryInEveryLanguage) {
  for (const uint64_t seed : {1u, 2u, 3u, 99u}) {
    std::vector<std::string> shown;
    for (int language = 0; language < 3; ++language) {
      Use(language);
      // Seeding again before each draw gives all three languages the same random number, so a
      // differing entry can only come from the language handling.
      engine::Random::Seed(seed);
      shown.push_back(Model().RandomName());
    }
    // The three lists are parallel. The position of the simplified name is looked up first, then
    // the other two lists must hold the drawn names at that same index.
    const auto& names = Model().ChineseNames;
    const auto it = std::find(names.begin(), names.end(), shown[0]);
    ASSERT_NE(it, names.end()) << shown[0];
    const size_t i = static_cast<size_t>(it - names.begin());
    EXPECT_EQ(shown[1], Model().ExChineseNames[i]) << "seed " << seed;
    EXPECT_EQ(shown[2], Model().EnglishNames[i]) << "seed " << seed;
  }
}

TEST_F(GameLanguageModelTest, RandomNameDrawsEveryName) {
  Use(2);
  engine::Random::Seed(5);
  std::set<std::string> seen;
  // With three names, 200 draws leave practically no chance of missing one, and the fixed seed
  // makes every run draw the same sequence.
  for (int i = 0; i < 200; ++i) seen.insert(Model().RandomName());
  EXPECT_EQ(seen, (std::set<std::string>{"Flash", "Pudding", "Toffee"}));
}

TEST_F(GameLanguageModelTest, RandomNameWithoutNamesIsEmptyAndReported) {
  // A header without names loads without an error and replaces the three names of the fixture with
  // an empty list.
  Model().LoadNameFromText("n", "header\n");
  EXPECT_EQ(Model().RandomName(), "");
  EXPECT_EQ(Model().RandomName(), "");
  EXPECT_EQ(WarningsAbout("runner names"), 1);
}

struct BrokenText {
  const char* name;
  bool names;  // the name list rather than the text table
  const char* text;
  int line;
  const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// output instead of a generic dump of the struct.
void PrintTo(const BrokenText& c, std::ostream* os) {
  *os << c.name;
}

class BrokenLanguageTableTest : public LanguageFixture, public ::testing::WithParamInterface<BrokenText> {};

TEST_P(BrokenLanguageTableTest, FailsNamingFileAndLine) {
  const BrokenText& c = GetParam();
  const std::string file = c.names ? "Configs/RoleName.txt" : "Configs/language.txt";
  try {
    if (c.names) {
      Model().LoadNameFromText(file, c.text);
    } else {
      Model().LoadTxtToDicFromText(file, c.text);
    }
    // Reached only when the load did not throw. FAIL records the failure and returns from the
    // test.
    FAIL() << "loaded";
  } catch (const ConfigLoadError& e) {
    EXPECT_EQ(e.File(), file);
    EXPECT_EQ(e.Line(), c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(file + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
  }
  // A failed load leaves the tables as they were.
  EXPECT_EQ(Model().Chinese2EnglishDic.at("体力不足"), "Not enough energy");
  // "NameWithTwoForms" has a valid line before the broken one. If entries went into the live list
  // while parsing, one name would remain here instead of the fixture's three.
  EXPECT_EQ(Model().ChineseNames.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenLanguageTableTest,
    ::testing::Values(
        BrokenText{"DuplicateKey", false, "h\na(A(甲\nb(B(乙\na(A2(甲2\n", 4, "duplicate key \"a\""},
        BrokenText{"LineWithoutParenthesis", false, "h\na(A(甲\njust text\n", 3, "no \"(\""},
        BrokenText{"BlankLineInside", false, "h\na(A\n\nb(B\n", 3, "no \"(\""},
        BrokenText{"NameWithTwoForms", true, "h\n闪电(Flash(閃電\n布丁(Pudding\n", 3, "three forms"},
        BrokenText{"NameWithoutParenthesis", true, "h\n闪电\n", 2, "no \"(\""}),
    [](const ::testing::TestParamInfo<BrokenText>& p) { return std::string(p.param.name); });

TEST(GameLanguageModelIndexTest, SystemLanguageTagsMapToTheThreeLanguages) {
  struct Case {
    const char* tag;
    int index;
  };
  // A script subtag outranks the region: "zh-Hans-HK" gives 0 although "zh-HK" gives 1. Case,
  // underscores and an encoding suffix make no difference, and the language part must match whole,
  // so "zhx" is not Chinese.
  for (const Case c : {Case{"zh-Hant", 1}, Case{"zh-Hant-TW", 1}, Case{"zh_TW.UTF-8", 1}, Case{"zh-HK", 1},
                       Case{"zh_MO", 1}, Case{"zh-Hans", 0}, Case{"zh-Hans-HK", 0}, Case{"zh_CN.UTF-8", 0},
                       Case{"zh", 0}, Case{"zh-SG", 0}, Case{"ZH-hant", 1}, Case{"en", 2},
                       Case{"en_US.UTF-8", 2}, Case{"ja-JP", 2}, Case{"zhx", 2}, Case{"C", 2}, Case{"", 2}}) {
    EXPECT_EQ(GameLanguageModel::LanguageIndexFor(c.tag), c.index) << c.tag;
  }
}

TEST_F(GameLanguageModelTest, FirstRunTakesTheSystemLanguageOnce) {
  GameLanguageModel::SetSystemLanguageSource([] { return std::string("zh-Hant-TW"); });
  // The missing key is what marks a first run. ChooseFirstRunLanguage stores its result, so the
  // key exists from then on and the system language is no longer consulted.
  EXPECT_FALSE(GameLocalSave::HasKey(kLanguageKey));
  EXPECT_EQ(GameLanguageModel::ChooseFirstRunLanguage(), 1);
  EXPECT_EQ(GameLocalSave::GetLanguage(kLanguageKey), 1);
  // The player's later choice wins over the system language on every later start.
  Use(2);
  GameLanguageModel::SetSystemLanguageSource([] { return std::string("zh-CN"); });
  EXPECT_EQ(GameLanguageModel::ChooseFirstRunLanguage(), 2);
  EXPECT_EQ(GameLocalSave::GetLanguage(kLanguageKey), 2);
}

TEST_F(GameLanguageModelTest, FirstRunWithAnUnknownSystemLanguageIsEnglish) {
  GameLanguageModel::SetSystemLanguageSource([] { return std::string("de_DE.UTF-8"); });
  EXPECT_EQ(GameLanguageModel::ChooseFirstRunLanguage(), 2);
  // The lookup reads the store, so this also shows that the fallback choice was saved and not
  // merely returned.
  EXPECT_EQ(Model().GetRealLanguage("体力不足"), "Not enough energy");
}

}  // namespace
