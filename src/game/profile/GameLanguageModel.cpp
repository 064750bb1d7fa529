/*
 * Turns Chinese texts into the stored language and picks runner names, using two tables split by
 * the same line rules. The loaders build new lists locally and replace the members only when the
 * whole file has parsed. Lookups remove spaces from the key and fall back to the key itself, with
 * one warning per text, so the tables must be loaded first or every Chinese text counts as
 * missing. On a first run the language is derived from the system locale and saved; from then on
 * the saved value counts.
 */
#include "game/profile/GameLanguageModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/profile/ConfigLoadError.h"
#include "game/profile/ConfigResource.h"
#include "game/profile/GameLocalSave.h"

namespace {

constexpr const char* kLanguagePath = "Configs/language";
constexpr const char* kNamePath = "Configs/RoleName";

std::string_view Trim(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

// Drops only the ASCII space; tabs and full-width spaces stay. Working byte by byte is fine for
// UTF-8, where no multi-byte character contains that byte.
std::string WithoutSpaces(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

struct Line {
  int number;  // 1-based line in the file
  std::vector<std::string> fields;
};

// The shared line rules of both tables: skip the header, trim, drop tabs, split at every "(". A final
// empty line (the file's closing line feed) is not an entry; any other line without "(" is an error.
std::vector<Line> SplitTable(const std::string& file, std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 0;
  size_t start = 0;
  // The <= gives a text that ends in a line feed one more, empty line, which the check on last
  // then recognises as the end.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = text.substr(start, end - start);
    ++number;
    const bool last = end == text.size();
    start = end + 1;
    if (number == 1) continue;  // header
    std::string line(Trim(raw));
    line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
    // Only the final line may be empty; a blank line in the middle falls through to the error
    // below.
    if (line.empty() && last) break;
    // This check guarantees at least two fields per entry, which is why LoadTxtToDicFromText can
    // read fields[1] without testing the size.
    if (line.find('(') == std::string::npos) {
      throw ConfigLoadError(file, number, "",
                            "no \"(\" in \"" + line + "\": every entry is key(English(traditional");
    }
    Line entry{number, {}};
    size_t from = 0;
    // "a(b" gives two fields and "a(b(" three, the last one empty.
    for (;;) {
      const size_t cut = line.find('(', from);
      entry.fields.push_back(line.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
      if (cut == std::string::npos) break;
      from = cut + 1;
    }
    lines.push_back(std::move(entry));
  }
  return lines;
}

std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}

GameLanguageModel::SystemLanguageSource& CustomSource() {
  static GameLanguageModel::SystemLanguageSource source;
  return source;
}

std::string LocaleFromEnvironment() {
  // The first variable that is set and not empty decides; the rest are not looked at.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string tag(value);
    // "zh_TW:en" gives "zh_TW". Without a colon, find returns npos and the whole value is kept.
    return tag.substr(0, tag.find(':'));  // LANGUAGE is a priority list
  }
  return {};
}

}  // namespace

GameLanguageModel& GameLanguageModel::Ins() {
  static GameLanguageModel instance;
  return instance;
}

void GameLanguageModel::LoadTxtToDic() {
  const ConfigResource::Text text = ConfigResource::Read(kLanguagePath);
  LoadTxtToDicFromText(text.file, text.content);
}

void GameLanguageModel::LoadName() {
  const ConfigResource::Text text = ConfigResource::Read(kNamePath);
  LoadNameFromText(text.file, text.content);
}

void GameLanguageModel::LoadTxtToDicFromText(const std::string& file, std::string_view text) {
  // Filled here and moved into the members after the loop, so an error on any line leaves the
  // tables loaded before intact.
  std::unordered_map<std::string, std::string> english;
  std::unordered_map<std::string, std::string> traditional;
  for (const Line& line : SplitTable(file, text)) {
    const std::string& key = line.fields[0];
    if (!english.emplace(key, line.fields[1]).second) {
      throw ConfigLoadError(file, line.number, "", "duplicate key \"" + key + "\"");
    }
    if (key.find(' ') != std::string::npos) {
      // Lookups remove spaces from the key first, so this entry can never be found.
      engine::Log::Warn("{}:{}: key \"{}\" contains spaces and is unreachable", file, line.number, key);
    }
    // The third field is optional. A key without it is missing from the traditional table only,
    // and GetExChinese then returns the key.
    if (line.fields.size() > 2) traditional.emplace(key, line.fields[2]);
  }
  Chinese2EnglishDic = std::move(english);
  Chinese2ExChineseDic = std::move(traditional);
}

void GameLanguageModel::LoadNameFromText(const std::string& file, std::string_view text) {
  std::vector<std::string> chinese;
  std::vector<std::string> traditional;
  std::vector<std::string> english;
  for (const Line& line : SplitTable(file, text)) {
    // All three forms are required because RandomName uses one index for three lists, which must
    // therefore stay equally long and in the same order.
    if (line.fields.size() < 3) {
      throw ConfigLoadError(file, line.number, "",
                            "a name needs three forms: simplified(English(traditional, found " +
                                std::to_string(line.fields.size()));
    }
    chinese.push_back(line.fields[0]);
    english.push_back(line.fields[1]);
    traditional.push_back(line.fields[2]);
  }
  ChineseNames = std::move(chinese);
  ExChineseNames = std::move(traditional);
  EnglishNames = std::move(english);
  // Holds every form without spaces, since ReportMissing compares texts in that shape: a runner's
  // name passed through a lookup is then not reported as untranslated.
  names_.clear();
  for (const auto* list : {&ChineseNames, &ExChineseNames, &EnglishNames}) {
    for (const std::string& n : *list) names_.insert(WithoutSpaces(n));
  }
}

int GameLanguageModel::StoredLanguage() {
  return GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage);
}

void GameLanguageModel::ReportMissing(const std::string& key, const std::string& compact) {
  // Keys are Chinese texts; a text without any non-ASCII character ("--:--", "x10", "07:00") is shown as it
  // is in every language and is not a missing translation.
  const bool chinese = std::any_of(compact.begin(), compact.end(), [](char c) { return (c & 0x80) != 0; });
  if (!chinese || Chinese2EnglishDic.count(compact) != 0 || names_.count(compact) != 0) return;
  // insert reports false for a text already in the set, so a label that is looked up every frame
  // is logged once.
  if (!warned_.insert(compact).second) return;
  engine::Log::Warn("language: no text for \"{}\" in {} (shown untranslated)", key, kLanguagePath);
}

std::string GameLanguageModel::GetRealLanguage(const std::string& key) {
  switch (StoredLanguage()) {
    case TraditionalChinese:
      return GetExChinese(key);
    case English:
      return GetEnglish(key);
    default:
      // The key is already the text to show, so it is returned with its spaces; the compact form
      // serves only the check for a missing entry.
      ReportMissing(key, WithoutSpaces(key));
      return key;
  }
}

std::string GameLanguageModel::GetEnglish(const std::string& key) {
  std::string compact = WithoutSpaces(key);
  const auto it = Chinese2EnglishDic.find(compact);
  if (it != Chinese2EnglishDic.end()) return it->second;
  ReportMissing(key, compact);
  // The fallback is the key without its spaces, not the text as it was passed in.
  return compact;
}

std::string GameLanguageModel::GetExChinese(const std::string& key) {
  std::string compact = WithoutSpaces(key);
  const auto it = Chinese2ExChineseDic.find(compact);
  if (it != Chinese2ExChineseDic.end()) return it->second;
  ReportMissing(key, compact);  // silent for a key that the table gives in English only
  return compact;
}

std::string GameLanguageModel::RandomName() {
  if (ChineseNames.empty()) {
    // This marker shares the set with the texts from ReportMissing but cannot clash with them, as
    // those contain a non-ASCII character.
    if (warned_.insert("\x01names").second)
      engine::Log::Warn("language: no runner names loaded from {}", kNamePath);
    return {};
  }
  // ChineseNames stands for all three lists here, because LoadNameFromText gives them the same
  // length.
  const int i = engine::Random::Range(0, static_cast<int>(ChineseNames.size()));
  switch (StoredLanguage()) {
    case TraditionalChinese:
      return ExChineseNames[static_cast<size_t>(i)];
    case SimplifiedChinese:
      return ChineseNames[static_cast<size_t>(i)];
    default:
      return EnglishNames[static_cast<size_t>(i)];
  }
}

int GameLanguageModel::LanguageIndexFor(std::string_view languageTag) {
  std::string tag;
  for (const char c : languageTag) {
    if (c == '.' || c == '@') break;  // "zh_TW.UTF-8", "sr@latin"
    // Brings both spellings to one form: "zh_TW.UTF-8" and "zh-TW" become "zh-tw".
    tag.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // The hyphen in the prefix keeps out other tags that merely begin with these letters, such as
  // "zha". An empty tag also ends up as English.
  if (tag != "zh" && tag.rfind("zh-", 0) != 0) return English;
  std::vector<std::string> parts;
  // Starts behind "zh-": "zh-hant-tw" gives "hant" and "tw". A bare "zh" has no parts and skips
  // the loop.
  for (size_t from = 3; from < tag.size() + 1 && tag.size() > 2;) {
    const size_t cut = std::min(tag.find('-', from), tag.size());
    parts.push_back(tag.substr(from, cut - from));
    from = cut + 1;
  }
  // The first part that matches decides, so a script placed before the region wins; "zh-cn"
  // matches nothing and falls through to simplified.
  for (const std::string& p : parts) {
    if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return TraditionalChinese;
    if (p == "hans") return SimplifiedChinese;  // "zh-Hans-HK": the script decides
  }
  return SimplifiedChinese;
}

int GameLanguageModel::ChooseFirstRunLanguage() {
  const std::string_view key = GameLocalSave::Key::GameLanguage;
  if (!GameLocalSave::HasKey(key)) {
    const std::string tag = SystemLanguage();
    const int index = LanguageIndexFor(tag);
    // Saved at once, so a later change of the system language does not alter the game's language.
    GameLocalSave::SetLanguage(key, index);
    engine::Log::Info("language: first run, system language \"{}\" -> {}", tag, index);
  }
  return GameLocalSave::GetLanguage(key);
}

void GameLanguageModel::SetSystemLanguageSource(SystemLanguageSource source) {
  const std::lock_guard lock(SourceMutex());
  CustomSource() = std::move(source);
}

std::string GameLanguageModel::SystemLanguage() {
  SystemLanguageSource source;
  {
    const std::lock_guard lock(SourceMutex());
    // Copied under the lock and called after it is released, so the source may take its time or
    // set another source. With none set, the environment is read.
    source = CustomSource();
  }
  return source ? source() : LocaleFromEnvironment();
}
