// The language table and the name list on any text: loaded, or refused with a ConfigLoadError.
#include <cstdint>
#include <string>

#include "game/profile/ConfigLoadError.h"
#include "game/profile/GameLanguageModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameLanguageModel& model = GameLanguageModel::Ins();
  try {
    model.LoadTxtToDicFromText("Configs/language.txt", text);
  } catch (const ConfigLoadError&) {
  }
  try {
    model.LoadNameFromText("Configs/RoleName.txt", text);
  } catch (const ConfigLoadError&) {
  }
  return 0;
}
