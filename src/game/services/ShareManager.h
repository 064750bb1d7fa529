#pragma once
// ShareManager: the main menu's share action and its daily gem reward.
//
// Share(): when the social SDK is initialised, shares the store page (one link on the iPhone, another
// elsewhere) with the title "Quorvale", the picture link and a description in the stored language
// ("GameLanguageKey": 0 simplified, 1 traditional Chinese, else English), and reports "Share T" and, once,
// "Share P". The result: cancelled -> tip "取消分享"; an error -> tip "网络可能不正常,请稍后再试"; success ->
// the daily rule: the first successful share of each calendar day pays 50 gems (tip "分享成功,获得50钻石"),
// later ones that day pay nothing (tip "分享成功"). Days are the game clock's (GameClock: never backwards,
// one fixed zone), so setting the clock or the zone back and forth pays no day twice. Every success stores
// the game clock's now under "ShareTime".
//
// Tips are simplified-Chinese text keys; the caller shows them through its tip window (which localises).
#include <functional>
#include <string>

#include "engine/core/Clock.h"

class ShareManager {
 public:
  using ShowTip = std::function<void(const std::string& tipKey)>;

  /// Store page and picture links (settings of the app; these are the shipped defaults).
  static inline std::string IPhoneStoreLink = "https://quorvale.example/store/ios";
  static inline std::string OtherStoreLink = "https://quorvale.example/store/android";
  static inline std::string PictureLink = "https://quorvale.example/share.png";
  static constexpr int DailyShareGems = 50;

  /// The share action. `iPhonePlatform` picks the store link.
  static void Share(bool iPhonePlatform, const ShowTip& showTip);
  /// The daily rule for a successful share at GameClock::Now(); true when it paid.
  static bool OnShareSucceeded(const ShowTip& showTip);
  /// The share description for a language index.
  static std::string Description(int language);
};
