/*
 * Builds event names from game state and reports events through the social SDK. SendPair makes two
 * names for SendOnce, which sends both through SendEvent and asks the save whether the second is
 * still due. The name builders send nothing: they return text that the caller must pass on.
 */
#include "game/services/SdkSendManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/LevelRules.h"
#include "game/profile/GameLocalSave.h"
#include "game/services/SocialSdk.h"

void SdkSendManager::SendEvent(std::string_view msg) {
  engine::Log::Info("自定义:{}", msg);
  SocialSdk::LogAppEvent(msg);
}

void SdkSendManager::SendOnce(std::string_view tEvent, std::string_view pEvent) {
  SendEvent(tEvent);
  if (!GameLocalSave::HasMsgKey(pEvent)) {
    SendEvent(pEvent);
    // Set after the send, so a stop between the two repeats the P event instead of losing it.
    GameLocalSave::SetMsgKey(pEvent);
  }
}

void SdkSendManager::SendPair(std::string_view x) {
  SendOnce(std::string(x) + " T", std::string(x) + " P");
}

std::string SdkSendManager::ChapterEvent(int levelCurrent, int levelEnd1, int levelEnd2, int levelEnd3,
                                         int levelEnd4) {
  // The first match wins, so the ends must ascend: with ends 20, 40, 60 and 80, level 25 gives
  // "Chapter2-25".
  const char* chapter = levelCurrent <= levelEnd1   ? "1-"
                        : levelCurrent <= levelEnd2 ? "2-"
                        : levelCurrent <= levelEnd3 ? "3-"
                        : levelCurrent <= levelEnd4 ? "4-"
                                                    : "";
  return fmt::format("Chapter{}{:02d}", chapter, levelCurrent);
}

std::string SdkSendManager::ModeCardEventBase(int levelId) {
  const LevelKind kind = LevelRules::KindOf(levelId);
  const char* mode = kind == LevelKind::Memory  ? "Memory"
                     : kind == LevelKind::Hive  ? "Beedown"
                     : kind == LevelKind::Ghost ? "Ghost"
                                                : nullptr;
  if (!mode || !LevelRules::IsModeRound(levelId, kind)) return "";
  static constexpr const char* kDifficulties[] = {" Simple ", " Normal ", " Hard "};
  // Difficulty indexes the table directly, so it must be 0 to 2 here.
  return std::string(mode) + kDifficulties[LevelRules::Difficulty(levelId)];
}

std::string SdkSendManager::FosterEvent(std::string_view prop, bool paidWithGems) {
  return fmt::format("Up_{}_{}", prop, paidWithGems ? "gem" : "coin");
}
