// The XML tables on any text: the first byte picks the table, the rest is its file. Each parser returns its
// records or throws a ConfigLoadError naming the file; any other exception or a crash is a finding.
#include <cstdint>
#include <optional>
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

namespace {
std::string g_text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool installed = [] {
    ConfigResource::SetReader([](const std::string& path) -> std::optional<ConfigResource::Text> {
      return ConfigResource::Text{path + ".xml", g_text};
    });
    return true;
  }();
  (void)installed;
  g_text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 8) {
      case 0:
        LevelLockConfig::ParseConfig();
        break;
      case 1:
        LevelRewardConfig::ParseConfig();
        break;
      case 2:
        LevelStarBoxReward::ParseConfig();
        break;
      case 3:
        RolePropConfig::ParseConfig();
        break;
      case 4:
        RolePropUpUseConfig::ParseConfig();
        break;
      case 5:
        SevenDayActivityConfig::ParseConfig();
        break;
      case 6:
        TryUseRewardConfig::ParseConfig();
        break;
      default:
        WatchAdActivityConfig::ParseConfig();
        break;
    }
  } catch (const ConfigLoadError&) {
  }
  return 0;
}
