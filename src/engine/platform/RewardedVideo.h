#pragma once
// RewardedVideo: the local stand-in of an advertising mediation SDK's rewarded video. Toward the game it
// behaves like the phone SDK: initialise with an app key, ask whether a video is available, show it, tell
// it when the application pauses or resumes, and listen for its notifications (opened, closed, rewarded,
// failed to show). All notifications are delivered on the main thread, from the overlay's per-frame hook
// or from the call that caused them (Show without a video, CloseNow, FinishNow).
//
// Showing opens a full-screen overlay (RewardedVideoOverlay) on its own canvas with the highest sorting
// order, so it draws above every window and takes every touch while open. It plays a short animated clip
// with a countdown on unscaled time (so it runs over a round paused by time scale 0). When the countdown
// ends the reward notification goes out, then the overlay closes; closing it early pays nothing.
//
// "Available" follows a setting: always, never, or a fill rate in [0, 1]. With a fill rate, whether a video
// is loaded is drawn from engine::Random when the setting is made, at Init, after every shown video and,
// while nothing is loaded, again every RetrySeconds of unscaled time; between draws the answer is stable,
// so "is it ready?" followed by "show it" in the same frame agree. Nothing is available while a video is
// showing or before Init.
//
// Process-wide state, main thread only, like the phone SDK's static agent.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Scene;
class RewardedVideoOverlay;

class RewardedVideo {
 public:
  /// Sorting order of the overlay's canvas: above every game canvas.
  static constexpr int kSortingOrder = 32000;
  /// Unscaled seconds between fill attempts while no video is loaded (fill-rate setting only).
  static constexpr float RetrySeconds = 2.0f;

  enum class ReadyMode { Always, Never, FillRate };

  /// What a reward notification carries. `showId` is the id ShowRewardedVideo returned for this video.
  struct Placement {
    std::string placementName;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
    uint64_t showId = 0;
  };
  struct ShowError {
    int code = 0;
    std::string description;
  };
  /// Texts of the overlay (the game hands over localised ones; the defaults are simplified Chinese).
  struct OverlayTexts {
    std::string adTag = "观看广告";
    std::string close = "关闭";
    std::string title = "Quorvale";
    std::string slogan = "PARTY RACE";
  };

  /// `appKey`: 8 hexadecimal digits, else std::invalid_argument. Creates (once per scene) the top-level
  /// node "RewardedVideo" that carries the overlay canvas and the behaviour delivering notifications.
  static void Init(std::string_view appKey, Scene& scene);
  static bool IsInitialised();
  static const std::string& AppKey();
  /// Phone SDKs' integration helpers: they only log here.
  static void SetAdaptersDebug(bool enabled);
  static void ValidateIntegration();

  static bool IsRewardedVideoAvailable();
  /// Shows a video: returns its show id (from 1). Without a video, before Init or while one shows it
  /// returns 0 and sends the failed-to-show notification.
  static uint64_t ShowRewardedVideo(std::string_view placementName = "DefaultRewardedVideo");
  static bool IsShowing();
  /// Show id of the video on screen, 0 when none.
  static uint64_t CurrentShowId();
  /// While paused the clip and its countdown stand still.
  static void OnApplicationPause(bool paused);
  static bool IsPaused();

  // ---- settings ----
  static void SetReady(ReadyMode mode, float fillRate = 1.0f);
  /// "always", "never" or a rate "0".."1" (also "0.25"); std::invalid_argument for anything else.
  static void SetReadyFromText(std::string_view text);
  static ReadyMode GetReadyMode();
  static float GetFillRate();
  /// "always", "never" or "rate 0.25".
  static std::string DescribeReady();
  /// Length of the clip, seconds (> 0; default 5).
  static void SetClipSeconds(float seconds);
  static float ClipSeconds();
  /// Seconds left on the video on screen (0 when none).
  static float RemainingSeconds();
  static void SetOverlayTexts(OverlayTexts texts);
  static const OverlayTexts& GetOverlayTexts();

  // ---- driving the clip (the overlay, the console and tests) ----
  /// Advances the clip (or the fill retry) by `unscaledSeconds`; the overlay calls it every frame.
  static void Tick(float unscaledSeconds);
  /// Ends the clip now as if it had played to the end: reward, then close. False when nothing shows.
  static bool FinishNow();
  /// Closes the video now without a reward. False when nothing shows.
  static bool CloseNow();
  /// Ends the clip now as watched to the end, but reports the close before the reward (as some SDKs do).
  static bool FinishLate();
  /// Sends the reward notification of the last video watched to the end once more (a duplicate delivery).
  /// False when no video was rewarded yet.
  static bool RepeatReward();
  /// The overlay's node while a video shows, else nullptr.
  static Node* OverlayNode();

  // ---- notifications ----
  using RewardedHandler = std::function<void(const Placement&)>;
  using FailedHandler = std::function<void(const ShowError&)>;
  /// `opened` true when the overlay of video `showId` opens, false when it closes (rewarded or not).
  using VisibilityHandler = std::function<void(bool opened, uint64_t showId)>;
  /// Each returns an id for RemoveListener (never 0).
  static int AddRewardedListener(RewardedHandler handler);
  static int AddShowFailedListener(FailedHandler handler);
  static int AddVisibilityListener(VisibilityHandler handler);
  static void RemoveListener(int id);

  /// Back to the state before Init: settings to always, clip 5 s, listeners removed, the overlay node
  /// destroyed (tests).
  static void Reset();

 private:
  friend class RewardedVideoOverlay;
  static void DrawFill();
  static void EndShow(bool rewarded, bool rewardAfterClose = false);
  static RewardedVideoOverlay* Overlay();
};

}  // namespace engine
