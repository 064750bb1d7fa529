#pragma once
// JsonManager: reads the computer runners' records, "Configs/data": one JSON object per line with the keys
// "ID", "Role", "skin" (integers), "Speed", "Mass" (numbers), and nothing else. The resource has no empty
// lines and no line feed after the last record. A malformed line, a missing, mistyped or unknown key, or a
// second record for the same ID throws ConfigLoadError naming the file, the line and the key.
#include <map>

#include "game/core/MonoBase.h"
#include "game/profile/PersonInfo.h"

class JsonManager : public MonoBase {
 public:
  static constexpr const char* Path = "Configs/data";

  /// The records by level id, read anew from the resource on every call.
  static std::map<int, PersonInfo> JsonData();
  /// Parses the text of the resource; `file` names it in messages.
  static std::map<int, PersonInfo> Parse(const std::string& file, const std::string& text);
};
