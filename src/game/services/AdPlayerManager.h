#pragma once
// AdPlayerManager: the game's only contact with the rewarded-video SDK (engine::RewardedVideo). A window
// asks whether a video is ready, asks for one with its reward action, and the manager runs that action
// when the SDK reports that the viewer earned the reward. It also counts shown videos for the
// watch-advert activity ("GameWatchAdCount") and sends the analytics event "all ad times" for every
// rewarded video.
//
// Each queued action belongs to the video that was shown for it. It runs at most once, on that video's
// reward (a repeated notification finds nothing); a reward reported just after its video closed still
// pays, until the next video is shown; a later video never pays an earlier caller. A caller whose action is
// bound to a window passes that window as the owner: if the owner is destroyed before the reward, the action
// is dropped instead of running on a dead object. Actions that must pay even after their window closed
// capture no window and come without an owner.
//
// The component sits on a node of the start scene and lives for the whole run; when it is enabled it
// initialises the SDK with AppKey and subscribes to its notifications. The queue is process-wide.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/RewardedVideo.h"
#include "game/core/CallBack.h"
#include "game/core/MonoBase.h"

class AdPlayerManager : public MonoBase {
 public:
  /// The advertising app key (8 hexadecimal digits), passed to the SDK when the component is enabled.
  std::string AppKey = "85460dcd";

  /// Whether the SDK has a rewarded video ready now.
  static bool VideoAdIsReady();
  /// Shows a rewarded video and queues `call` (none: the video is shown and counted, nothing runs on its
  /// reward). False, with nothing queued or counted, when no video is ready.
  static bool ShowVideoAd(std::optional<CallBack> call);
  /// The same with an owner whose destruction before the reward drops the action.
  static bool ShowVideoAd(std::optional<CallBack> call, const engine::Component* owner);
  /// The same, and `ended` runs once when the video is gone, however it went: after the reward action
  /// when it was watched, or when it was closed early (a reward reported after that close still runs
  /// the action, once, but `ended` has run already). (A caller whose next step does not depend on the
  /// reward, such as a window that must follow the offer, puts that step here.)
  static bool ShowVideoAd(std::optional<CallBack> call, const engine::Component* owner,
                          std::optional<CallBack> ended);

  /// Actions waiting for their video's reward (0 or 1 with the local SDK, which shows one video at a time).
  static size_t PendingCount();
  /// True while a video asked for through the manager is on screen.
  static bool IsShowingVideo();
  /// Closes the video on screen as its close button does (no reward); returns its show id, 0 when none.
  static uint64_t CloseVideo();
  /// Rewards paid since start (videos whose reward notification matched a queued request).
  static int RewardedCount();
  /// What the last matched reward did.
  enum class RewardOutcome { None, ActionRun, NoAction, OwnerGone };
  static RewardOutcome LastRewardOutcome();
  /// Empties the queue and the counters (tests).
  static void ResetForTests();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct PendingAd {
    uint64_t showId = 0;
    std::optional<CallBack> call;
    std::optional<CallBack> ended;
    bool hasOwner = false;
    engine::Handle<const engine::Component> owner;
    bool closed = false;  // its video closed without a reward so far: kept for a late reward
  };
  static std::deque<PendingAd>& _adEvents();
  static void OnRewarded(const engine::RewardedVideo::Placement& placement);
  static void OnVideoVisibility(bool opened, uint64_t showId);
  void Unsubscribe();

  int _rewardedListener = 0;
  int _failedListener = 0;
  int _visibilityListener = 0;
};
