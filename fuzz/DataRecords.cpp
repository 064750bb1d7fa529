// The computer runners' records ("Configs/data") on any text: a record set or a ConfigLoadError, nothing
// else.
#include <cstdint>
#include <string>

#include "game/profile/ConfigLoadError.h"
#include "game/profile/JsonManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    JsonManager::Parse("Configs/data.txt", std::string(reinterpret_cast<const char*>(data), size));
  } catch (const ConfigLoadError&) {
  }
  return 0;
}
