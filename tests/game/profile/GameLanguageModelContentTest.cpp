// The shipped "Configs/language" and "Configs/RoleName": every text the game shows and every text key the
// tables name is translated into both other languages, and translations keep what the code fills in or
// the label renders (placeholders, numbers, line breaks, rich-text tags).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/profile/GameLanguageModel.h"
#include "game/profile/LevelLockConfig.h"
#include "game/profile/RolePropConfig.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/profile/TryUseRewardConfig.h"
#include "game/profile/WatchAdActivityConfig.h"

namespace {

// The literal texts the game's windows, tips and labels pass through the lookup.
const char* const kShownTexts[] = {"网络可能不正常,请稍后再试",
                                   "关卡:",
                                   "记忆挑战",
                                   "剩下",
                                   "蜂巢坠落",
                                   "幽灵追击",
                                   "存活",
                                   "简单",
                                   "普通",
                                   "困难",
                                   "倒计时:",
                                   "时间到",
                                   "体力不足",
                                   "第{0}名",
                                   "未完成",
                                   "第{0}关",
                                   "第",
                                   "名",
                                   "双倍金币",
                                   "不了谢谢",
                                   "收集到",
                                   "星星才可开启",
                                   "等级到",
                                   "才可开启",
                                   "幸存倒计时",
                                   "玩家",
                                   "被淘汰",
                                   "第{0}日",
                                   "等级",
                                   "菜鸟",
                                   "学徒",
                                   "资深",
                                   "大师",
                                   "传奇",
                                   "功能开发中",
                                   "敬请期待",
                                   "免费皮肤",
                                   "培养功能",
                                   "已解锁",
                                   "解锁",
                                   "取消分享",
                                   "分享成功",
                                   "分享成功,获得50钻石",
                                   "请先通关之前的关卡",
                                   "宝箱已经领取过了哦!",
                                   "还没收集到足够的星星,请继续加油",
                                   "是否购买此皮肤",
                                   "确定使用50钻石恢复100体力?",
                                   "是否要重新开始游戏",
                                   "是否要离开游戏回到主界面",
                                   "前往记忆关卡",
                                   "前往培养界面",
                                   "前往蜂巢坠落",
                                   "前往幽灵追击",
                                   "金币不够啦!",
                                   "购买成功",
                                   "购买角色之后才可以购买皮肤",
                                   "钻石不够啦!",
                                   "速度",
                                   "敏捷",
                                   "稳定",
                                   "跳跃",
                                   "提升",
                                   "本次免费",
                                   "强化成功",
                                   "获得金币:",
                                   "获得钻石:",
                                   "体力已恢复",
                                   "体力恢复10点",
                                   "今日已领取完毕",
                                   "请稍候",
                                   "已经领取过了",
                                   "别着急,时间到了即可领取",
                                   "成功领取{0}钻石",
                                   "成功领取{0}金币",
                                   "皮肤已领取,请到衣柜进行查看",
                                   "点击领取即可获得",
                                   "再观看",
                                   "次即刻获得",
                                   "活动已结束",
                                   "练习",
                                   "练习赛",
                                   "练习赛不保存星星,也没有奖励",
                                   "第{0}轮",
                                   "记住地砖上的图案",
                                   "快站到屏幕上的图案上!",
                                   "踩过的地砖会碎裂,别掉下去!"};

// Checks the shipped translation data through the one shared GameLanguageModel, whose two
// dictionaries are keyed by the simplified Chinese text. Keys are collected from the fixed list
// above and from the parsed config tables, then looked up in both dictionaries; further tests go
// through the dictionaries and name lists themselves. The tests only read the model, so they do
// not depend on their order.
class ShippedLanguage : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the files are loaded a single time. A test
  // that changed the model would change it for the tests after it.
  static void SetUpTestSuite() {
    GameLanguageModel::Ins().LoadTxtToDic();
    GameLanguageModel::Ins().LoadName();
  }
  static GameLanguageModel& Model() { return GameLanguageModel::Ins(); }
  // Uses EXPECT so that one run reports all missing keys, and checks the languages separately so
  // that the message says which one lacks the text. count() leaves the dictionaries unchanged,
  // where operator[] would add the missing key.
  static void ExpectKey(const std::string& key, const std::string& where) {
    EXPECT_TRUE(Model().Chinese2EnglishDic.count(key)) << where << ": \"" << key << "\" has no English text";
    EXPECT_TRUE(Model().Chinese2ExChineseDic.count(key))
        << where << ": \"" << key << "\" has no traditional text";
  }
};

// Returns the matches as a multiset: order is ignored, repeats are kept. A translation may thus
// swap {0} and {1} to suit its grammar, but a key with {0} twice does not equal a text with {0}
// once.
std::multiset<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::multiset<std::string> found;
  // A default-constructed iterator marks the end. The iterator refers to text and pattern without
  // copying them, so both must outlive the loop; the results are copied out as strings.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
       ++it) {
    found.insert(it->str());
  }
  return found;
}

// Covers literal texts, which are listed by hand: a new text in a window is checked only once it
// is added to kShownTexts. Placings are looked up as whole keys such as "第1名", so the 24 of them
// need their own entries besides "第{0}名".
TEST_F(ShippedLanguage, EveryShownTextIsTranslated) {
  for (const char* text : kShownTexts) ExpectKey(text, "shown text");
  // Day labels and ranks that the windows build from numbers.
  for (int place = 1; place <= 24; ++place)
    ExpectKey("第" + std::to_string(place) + "名", "ghost-chase placing");
}

TEST_F(ShippedLanguage, EveryTextKeyOfTheTablesIsTranslated) {
  // The role table nests family, look, skin and colour. The path is gathered in a string on the
  // way down so that a failure names the exact entry to mend.
  for (const auto& [family, role] : RolePropConfig::ParseConfig()) {
    ExpectKey(role.Name, "role " + family);
    for (const auto& [look, skins] : role.AllSkins) {
      for (const auto& [id, skin] : skins) {
        const std::string where = "role " + family + " look " + look + " skin " + id;
        ExpectKey(skin.Name, where);
        // A skin must have a translated name, but its description may be empty, and an empty one
        // is not looked up.
        if (!skin.Desc.empty()) ExpectKey(skin.Desc, where);
        // Colours are optional, so they are tested for presence before being dereferenced.
        if (skin.Colors) {
          for (const auto& [colourId, colour] : *skin.Colors)
            ExpectKey(colour.Name, where + " colour " + colourId);
        }
      }
    }
  }
  for (const auto& [id, day] : SevenDayActivityConfig::ParseConfig().Days) {
    // The reward type decides which text is the key: type 2 uses its description, types 0 and 1 an
    // amount built in code. A type 0 day with Gem 50 needs the key "X50", so changing an amount in
    // the table can call for a new translation.
    if (day.Type == 2) ExpectKey(day.Desc, "seven-day " + id);
    if (day.Type == 0) ExpectKey("X" + std::to_string(day.Gem), "seven-day " + id);
    if (day.Type == 1) ExpectKey("X" + std::to_string(day.Coin), "seven-day " + id);
  }
  for (const auto& [id, stage] : WatchAdActivityConfig::ParseConfig())
    ExpectKey(stage.Desc, "watch-advert " + id);
  for (const auto& [id, offer] : TryUseRewardConfig::ParseConfig()) {
    ExpectKey(offer.DescName, "try-out " + id);
    ExpectKey(offer.Desc, "try-out " + id);
  }
}

TEST_F(ShippedLanguage, TranslationsKeepPlaceholdersNumbersLineBreaksAndTags) {
  // Placeholders are compared with their index, so turning {0} into {1} fails even though the
  // count is the same.
  const std::regex placeholder(R"(\{\d+\})");
  // In this raw string the pattern matches a backslash followed by the letter n, two characters as
  // they stand in the text, not a real newline.
  const std::regex lineBreak(R"(\\n)");
  // Matches opening and closing color and size tags. The value after = is part of the match, so a
  // translation must keep the same colour or size as well as the tag.
  const std::regex tag(R"(</?(color|size)(=[^>]*)?>)");
  const std::regex number(R"(\d+)");
  // Guards against a dictionary that failed to load: the loop below would pass on an empty one
  // without checking anything.
  ASSERT_GT(Model().Chinese2EnglishDic.size(), 100u);
  for (const auto& [key, english] : Model().Chinese2EnglishDic) {
    const auto trad = Model().Chinese2ExChineseDic.find(key);
    // Stops the test here if the traditional text is missing, because trad->second must not be
    // read from the end iterator.
    ASSERT_NE(trad, Model().Chinese2ExChineseDic.end()) << key;
    // The cast gives both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (const std::string* text : {&english, static_cast<const std::string*>(&trad->second)}) {
      EXPECT_EQ(Matches(*text, placeholder), Matches(key, placeholder)) << key << " -> " << *text;
      // Matches of this pattern are all the same two characters, so comparing how many there are
      // is enough.
      EXPECT_EQ(Matches(*text, lineBreak).size(), Matches(key, lineBreak).size()) << key << " -> " << *text;
      EXPECT_EQ(Matches(*text, tag), Matches(key, tag)) << key << " -> " << *text;
      const std::multiset<std::string> have = Matches(*text, number);
      // Runs one way only: each number of the key must appear in the translation, which may
      // contain others. Whole runs of digits are compared, so a 10 in the key is not satisfied by
      // 100.
      for (const std::string& n : Matches(key, number)) {
        EXPECT_TRUE(have.count(n)) << key << " -> " << *text << " lost the number " << n;
      }
    }
    EXPECT_EQ(key.find(' '), std::string::npos)
        << "\"" << key << "\": lookups drop spaces, this key is unreachable";
  }
}

TEST_F(ShippedLanguage, TheNameListHoldsEnoughNamesInAllThreeScripts) {
  const std::vector<std::string>& zh = Model().ChineseNames;
  // The minimum and the equal lengths are ASSERTs, so the loops below do not run on lists that are
  // empty or differ in length.
  ASSERT_GE(zh.size(), 120u);
  ASSERT_EQ(Model().ExChineseNames.size(), zh.size());
  ASSERT_EQ(Model().EnglishNames.size(), zh.size());
  for (const std::vector<std::string>* list :
       {&Model().ChineseNames, &Model().ExChineseNames, &Model().EnglishNames}) {
    // The set drops repeats, so 120 names with one used twice give 119 and fail. Each list is
    // checked by itself, because two different Chinese names could have been given the same
    // English one.
    const std::set<std::string> unique(list->begin(), list->end());
    EXPECT_EQ(unique.size(), list->size()) << "two runners of a round could share a name";
    for (const std::string& n : *list) {
      EXPECT_FALSE(n.empty());
      // The ghost-chase notice looks the name up again, which would drop its spaces.
      EXPECT_EQ(n.find(' '), std::string::npos) << n;
    }
  }
}

}  // namespace
