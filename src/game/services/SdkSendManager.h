#pragma once
// SdkSendManager: the one call every part of the game uses to report an analytics event, and the event
// names that are built from game state.
//
// Pairs: a "T" event counts every occurrence; its "P" event goes out only the first time on this device,
// guarded by the once-only marker "Event_" + the P name in the save (set even when delivery fails, so
// clearing the save sends every P event again).
#include <string>
#include <string_view>

class SdkSendManager {
 public:
  /// Logs "自定义:" + msg, then logs the app event `msg` (no value, no parameters) through the social SDK.
  static void SendEvent(std::string_view msg);

  /// Sends `tEvent`; then, the first time on the device, `pEvent` and sets its once-only marker.
  static void SendOnce(std::string_view tEvent, std::string_view pEvent);
  /// SendOnce(x + " T", x + " P"): "Replay" sends "Replay T" and, once, "Replay P".
  static void SendPair(std::string_view x);

  /// "Chapter" + chapter + level for a won round: chapter "1-".."4-" by the chapter ends (inclusive), the
  /// level with at least two digits ("Chapter1-05"); beyond the last chapter no chapter ("Chapter1001").
  static std::string ChapterEvent(int levelCurrent, int levelEnd1, int levelEnd2, int levelEnd3,
                                  int levelEnd4);
  /// The mode-card event base of a special round, mode + difficulty with its spaces ("Memory Simple "):
  /// send base + "T" and, once, base + "P". "" for a level id that is not a special round.
  static std::string ModeCardEventBase(int levelId);
  /// "Up_" + prop + "_coin" or "_gem": the first of a foster upgrade's events (then SendPair(prop)).
  static std::string FosterEvent(std::string_view prop, bool paidWithGems);
};
