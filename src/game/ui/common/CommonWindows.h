#pragma once
// CommonWindows: opening the shared dialogs, and the rewarded-video pattern every caller follows.
// (These are the dialog loaders of the game's Utils; they live here, beside the dialogs.)
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "game/core/CallBack.h"

class CommonTipWindow;
class CommonWindow;

class CommonWindows {
 public:
  static constexpr const char* CommonWindowPath = "Prefab/Ui/CommonWindow";
  static constexpr const char* CommonTipPath = "Prefab/Ui/CommonTipWindow";
  /// The refusal every caller shows when no rewarded video is ready.
  static constexpr const char* AdNotReadyKey = "网络可能不正常,请稍后再试";

  /// Instantiates "Prefab/Ui/CommonWindow" under `parent` (the UI root) and returns its CommonWindow.
  static CommonWindow* LoadCommonWindow(engine::Node* parent);
  /// Instantiates "Prefab/Ui/CommonTipWindow" under `parent` and returns its CommonTipWindow.
  static CommonTipWindow* LoadCommonTip(engine::Node* parent);
  /// Opens a tip with the localised text of `key`; `stayTime` seconds (negative: the default 0.5 s).
  static CommonTipWindow* ShowTip(engine::Node* parent, const std::string& key, float stayTime = -1.0f);
  /// If a rewarded video is ready, shows it with `reward` (dropped if `owner` is destroyed before the
  /// reward) and returns true; otherwise opens the tip "网络可能不正常,请稍后再试" for 0.5 s and returns
  /// false. `ended` runs once the video is gone, watched or closed early (AdPlayerManager::ShowVideoAd).
  static bool ShowVideoOrTip(engine::Node* tipParent, std::optional<CallBack> reward,
                             const engine::Component* owner = nullptr,
                             std::optional<CallBack> ended = std::nullopt);
};

/// Registers the dialogs, the advert manager and the rewarded-video overlay with the component registry.
void RegisterCommonWindowComponents();
