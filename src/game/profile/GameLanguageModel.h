#pragma once
// GameLanguageModel: turns a text key (the simplified-Chinese text itself) into the chosen language, and
// supplies the display names of computer runners.
//
// Languages (index stored under "GameLanguageKey", read on every lookup): 0 simplified Chinese (the key as
// written), 1 traditional Chinese, 2 English. A key the table does not know comes back unchanged in
// language 0 and without its spaces in languages 1 and 2; each such key is logged once as a warning, so a
// missing translation shows up in the log (scenario runs fail on warnings). Runner names are not table
// keys but are already in the shown language, and texts without Chinese characters (times, counters such
// as "x10") are the same in every language, so looking those up is not reported.
//
// Tables (loaded once at start-up by the scene root; ConfigLoadError when malformed):
//  - "Configs/language": a header line, then one entry per line: key(English(traditional Chinese. Lines
//    are trimmed, tabs removed, fields split at every "(", so texts cannot contain "(" or tabs; the
//    traditional field is optional. Duplicate keys and lines without "(" fail the load.
//  - "Configs/RoleName": a header line, then simplified(English(traditional per line, all three required.
//
// The first-run language comes from the platform's language tag (e.g. "zh-Hant-TW", "zh_CN.UTF-8", "en").
// Until the platform layer reports it, the tag comes from an injectable source (SetSystemLanguageSource);
// the default source reads the POSIX locale variables.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GameLanguageModel {
 public:
  static constexpr int SimplifiedChinese = 0;
  static constexpr int TraditionalChinese = 1;
  static constexpr int English = 2;

  /// The single model, created on first use and kept for the whole process.
  static GameLanguageModel& Ins();

  std::unordered_map<std::string, std::string> Chinese2EnglishDic;    // key -> English
  std::unordered_map<std::string, std::string> Chinese2ExChineseDic;  // key -> traditional Chinese
  std::vector<std::string> ChineseNames;                              // runner names, simplified Chinese
  std::vector<std::string> ExChineseNames;                            // the same names, traditional Chinese
  std::vector<std::string> EnglishNames;                              // the same names, English

  /// Fills the two maps from "Configs/language" (replacing what was there).
  void LoadTxtToDic();
  /// Fills the three name lists from "Configs/RoleName" (replacing what was there).
  void LoadName();
  /// The same from text already read; `file` names it in error messages.
  void LoadTxtToDicFromText(const std::string& file, std::string_view text);
  void LoadNameFromText(const std::string& file, std::string_view text);

  /// The text of `key` in the stored language.
  std::string GetRealLanguage(const std::string& key);
  /// The English / traditional-Chinese text of `key` (spaces removed before the lookup), whatever the
  /// stored language. An unknown key comes back without its spaces.
  std::string GetEnglish(const std::string& key);
  std::string GetExChinese(const std::string& key);
  /// A uniformly drawn runner name (engine::Random) in the stored language; "" when no names are loaded.
  std::string RandomName();

  /// Language index for a platform language tag: traditional Chinese (Hant script, or Taiwan, Hong Kong,
  /// Macau) -> 1, other Chinese -> 0, anything else -> 2. Also accepts "zh-Hans", "zh-Hant", "en".
  static int LanguageIndexFor(std::string_view languageTag);
  /// When "GameLanguageKey" is absent, stores the index of the system language there. Returns the index
  /// now stored.
  static int ChooseFirstRunLanguage();

  /// Where the system language tag comes from (empty function: the default, POSIX locale variables
  /// LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order).
  using SystemLanguageSource = std::function<std::string()>;
  static void SetSystemLanguageSource(SystemLanguageSource source);
  static std::string SystemLanguage();

  /// Forgets which missing keys were already reported (tests).
  void ResetWarnings() { warned_.clear(); }

 private:
  GameLanguageModel() = default;
  static int StoredLanguage();
  /// Logs `key` once when neither the table nor the name lists know it.
  void ReportMissing(const std::string& key, const std::string& compact);

  std::set<std::string> warned_;
  std::set<std::string> names_;  // every runner name in every script
};
