/*
 * Plays the part of a rewarded advert out of one process-wide State that the static methods share.
 * Init must come first; ShowRewardedVideo then opens the overlay, Tick runs the countdown, and
 * EndShow reports the end, whether the clip ran out, was skipped or was closed. Under a fill rate,
 * DrawFill decides whether a video is loaded. Listeners run inside these calls, so State is
 * brought up to date before they are told.
 */
#include "engine/platform/RewardedVideo.h"

#include <optional>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/RewardedVideoOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct State {
  std::string appKey;
  Handle<Node> host;
  Handle<RewardedVideoOverlay> overlay;
  RewardedVideo::ReadyMode mode = RewardedVideo::ReadyMode::Always;
  float rate = 1.0f;
  bool filled = false;  // a video is loaded (fill-rate setting)
  float retryTimer = 0.0f;
  bool showing = false;
  bool paused = false;
  // showId keeps its value after a show ends, so readers test showing first. lastShowId only
  // counts up until Reset, so ids go on rising when Init builds a node in another scene.
  uint64_t showId = 0;
  uint64_t lastShowId = 0;
  std::string placement;
  std::optional<RewardedVideo::Placement> lastRewarded;  // for RepeatReward
  float clipSeconds = 5.0f;
  float remaining = 0.0f;
  RewardedVideo::OverlayTexts texts;
  int lastListenerId = 0;
  std::vector<std::pair<int, RewardedVideo::RewardedHandler>> rewarded;
  std::vector<std::pair<int, RewardedVideo::FailedHandler>> failed;
  std::vector<std::pair<int, RewardedVideo::VisibilityHandler>> visibility;
};

State& S() {
  static State state;
  return state;
}

// Listeners may add or remove listeners while being told: call a copy.
template <class List, class... Args>
void Notify(const List& list, const Args&... args) {
  // A listener removed during the round is still called in it, and one added waits for the next.
  // The arguments travel by reference, so callers pass locals or temporaries, not fields of State
  // that a listener might change.
  const List copy = list;
  for (const auto& [id, fn] : copy)
    if (fn) fn(args...);
}

bool IsHexKey(std::string_view key) {
  return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

void Fail(int code, std::string description) {
  Log::Info("rewarded video: show failed ({}): {}", code, description);
  Notify(S().failed, RewardedVideo::ShowError{code, std::move(description)});
}

}  // namespace

void RewardedVideo::Init(std::string_view appKey, Scene& scene) {
  if (!IsHexKey(appKey))
    throw std::invalid_argument(
        fmt::format("RewardedVideo::Init: app key \"{}\" is not 8 hexadecimal digits", appKey));
  State& s = S();
  s.appKey = std::string(appKey);
  Node* host = s.host.Get();
  // The node is reused only within the same scene. Calling Init again there swaps the key and
  // draws the fill afresh, while a running show goes on.
  if (!host || &host->GetScene() != &scene || host->IsDestroying()) {
    host = scene.CreateNode("RewardedVideo");
    Canvas* canvas = host->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // Halfway between width and height: the overlay keeps its proportions on 4:3 and 16:9 alike.
    canvas->matchWidthOrHeight = 0.5f;
    RectTransform::Of(*host);
    s.overlay = host->AddComponent<RewardedVideoOverlay>();
    s.host = host;
    s.showing = false;
    s.showId = 0;
  }
  Log::Info("rewarded video: initialised with app key {}", s.appKey);
  DrawFill();
}

bool RewardedVideo::IsInitialised() {
  return static_cast<bool>(S().host) && !S().appKey.empty();
}

const std::string& RewardedVideo::AppKey() {
  return S().appKey;
}

void RewardedVideo::SetAdaptersDebug(bool enabled) {
  Log::Info("rewarded video: adapters debug {}", enabled ? "on" : "off");
}

void RewardedVideo::ValidateIntegration() {
  Log::Info("rewarded video: integration ok (local provider)");
}

bool RewardedVideo::IsRewardedVideoAvailable() {
  const State& s = S();
  if (!IsInitialised() || s.showing) return false;
  switch (s.mode) {
    case ReadyMode::Always:
      return true;
    case ReadyMode::Never:
      return false;
    case ReadyMode::FillRate:
      return s.filled;
  }
  return false;
}

// Each refusal tells the failed listeners before 0 is returned. IsRewardedVideoAvailable is also
// false before Init and during a show, so asking it first would report those cases as 509.
uint64_t RewardedVideo::ShowRewardedVideo(std::string_view placementName) {
  State& s = S();
  if (!IsInitialised()) {
    Fail(508, "not initialised");
    return 0;
  }
  if (s.showing) {
    Fail(1022, "a video is already showing");
    return 0;
  }
  if (!IsRewardedVideoAvailable()) {
    Fail(509, "no video available");
    return 0;
  }
  RewardedVideoOverlay* overlay = Overlay();
  if (!overlay) {
    Fail(510, "the overlay node is gone");
    return 0;
  }
  s.showing = true;
  s.filled = false;  // the loaded video is used up
  s.showId = ++s.lastShowId;
  s.placement = placementName.empty() ? "DefaultRewardedVideo" : std::string(placementName);
  s.remaining = s.clipSeconds;
  overlay->Open(s.remaining, s.clipSeconds);
  Log::Info("rewarded video: showing #{} ({})", s.showId, s.placement);
  // A visibility listener may end this show and start another, which changes s.showId; the local
  // copy keeps the returned id that of the show opened here.
  const uint64_t id = s.showId;
  Notify(s.visibility, true, id);
  return id;
}

bool RewardedVideo::IsShowing() {
  return S().showing;
}

uint64_t RewardedVideo::CurrentShowId() {
  return S().showing ? S().showId : 0;
}

void RewardedVideo::OnApplicationPause(bool paused) {
  S().paused = paused;
}

bool RewardedVideo::IsPaused() {
  return S().paused;
}

void RewardedVideo::SetReady(ReadyMode mode, float fillRate) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too. Always
  // and Never ignore fillRate and store 1 and 0.
  if (mode == ReadyMode::FillRate && !(fillRate >= 0.0f && fillRate <= 1.0f))
    throw std::invalid_argument(
        fmt::format("RewardedVideo::SetReady: fill rate {} is outside 0..1", fillRate));
  State& s = S();
  s.mode = mode;
  s.rate = mode == ReadyMode::FillRate ? fillRate : (mode == ReadyMode::Always ? 1.0f : 0.0f);
  DrawFill();
}

void RewardedVideo::SetReadyFromText(std::string_view text) {
  if (text == "always") return SetReady(ReadyMode::Always);
  if (text == "never") return SetReady(ReadyMode::Never);
  float rate = -1.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, rate);
  // The whole text must be a number in range: "0.25" parses up to end, "0.5x" stops at the x, and
  // "nan" parses but fails the range test.
  if (text.empty() || ec != std::errc() || ptr != end || !(rate >= 0.0f && rate <= 1.0f))
    throw std::invalid_argument(
        fmt::format("ready setting \"{}\": expected always, never or a rate 0..1", text));
  SetReady(ReadyMode::FillRate, rate);
}

RewardedVideo::ReadyMode RewardedVideo::GetReadyMode() {
  return S().mode;
}

float RewardedVideo::GetFillRate() {
  return S().rate;
}

std::string RewardedVideo::DescribeReady() {
  switch (S().mode) {
    case ReadyMode::Always:
      return "always";
    case ReadyMode::Never:
      return "never";
    case ReadyMode::FillRate:
      return fmt::format("rate {:g}", S().rate);
  }
  return "?";
}

void RewardedVideo::SetClipSeconds(float seconds) {
  if (!(seconds > 0.0f))
    throw std::invalid_argument(
        fmt::format("RewardedVideo::SetClipSeconds: {} is not a positive length", seconds));
  // A running show keeps its seconds left, but its bar uses the new length at the next unpaused
  // Tick: with 4 s left, going from 5 to 8 moves it from 0.2 to 0.5.
  S().clipSeconds = seconds;
}

float RewardedVideo::ClipSeconds() {
  return S().clipSeconds;
}

float RewardedVideo::RemainingSeconds() {
  return S().showing ? S().remaining : 0.0f;
}

void RewardedVideo::SetOverlayTexts(OverlayTexts texts) {
  S().texts = std::move(texts);
}

const RewardedVideo::OverlayTexts& RewardedVideo::GetOverlayTexts() {
  return S().texts;
}

void RewardedVideo::Tick(float unscaledSeconds) {
  State& s = S();
  if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
  if (!s.showing) {
    // Pausing holds only the clip; this retry goes on, since the paused test comes later. With
    // frames of 0.5 s the fourth one draws. DrawFill clears the timer, so one frame of 5 s still
    // makes a single draw.
    if (s.mode == ReadyMode::FillRate && !s.filled && IsInitialised()) {
      s.retryTimer += unscaledSeconds;
      if (s.retryTimer >= RetrySeconds) DrawFill();
    }
    return;
  }
  if (s.paused) return;
  // Clamped so an overlong frame ends exactly at 0: with 0.1 left, a step of 0.25 gives 0, the
  // label shows it, and EndShow pays the reward.
  s.remaining = std::max(0.0f, s.remaining - unscaledSeconds);
  if (RewardedVideoOverlay* overlay = Overlay()) overlay->ShowProgress(s.remaining, s.clipSeconds);
  if (s.remaining <= 0.0f) EndShow(true);
}

bool RewardedVideo::FinishNow() {
  if (!S().showing) return false;
  EndShow(true);
  return true;
}

bool RewardedVideo::CloseNow() {
  if (!S().showing) return false;
  EndShow(false);
  return true;
}

bool RewardedVideo::FinishLate() {
  if (!S().showing) return false;
  EndShow(true, true);
  return true;
}

bool RewardedVideo::RepeatReward() {
  State& s = S();
  if (!s.lastRewarded) return false;
  // Copied, since a listener can finish another video and overwrite lastRewarded. The repeat
  // carries the showId of the first delivery, by which a game can tell a duplicate.
  const Placement placement = *s.lastRewarded;
  Log::Info("rewarded video: #{} reward notification sent again", placement.showId);
  Notify(s.rewarded, placement);
  return true;
}

Node* RewardedVideo::OverlayNode() {
  RewardedVideoOverlay* overlay = Overlay();
  return S().showing && overlay ? overlay->Root() : nullptr;
}

int RewardedVideo::AddRewardedListener(RewardedHandler handler) {
  // One counter serves all three lists, so RemoveListener can search them without knowing the
  // listener's kind.
  S().rewarded.emplace_back(++S().lastListenerId, std::move(handler));
  return S().lastListenerId;
}

int RewardedVideo::AddShowFailedListener(FailedHandler handler) {
  S().failed.emplace_back(++S().lastListenerId, std::move(handler));
  return S().lastListenerId;
}

int RewardedVideo::AddVisibilityListener(VisibilityHandler handler) {
  S().visibility.emplace_back(++S().lastListenerId, std::move(handler));
  return S().lastListenerId;
}

void RewardedVideo::RemoveListener(int id) {
  State& s = S();
  std::erase_if(s.rewarded, [id](const auto& e) { return e.first == id; });
  std::erase_if(s.failed, [id](const auto& e) { return e.first == id; });
  std::erase_if(s.visibility, [id](const auto& e) { return e.first == id; });
}

void RewardedVideo::Reset() {
  State& s = S();
  if (Node* host = s.host.Get(); host && !host->GetScene().IsTearingDown()) Node::Destroy(host);
  // Clears the pause flag, the last reward and both counters as well, so the next show id and
  // listener id are 1 again.
  s = State{};
}

void RewardedVideo::DrawFill() {
  State& s = S();
  // The wait restarts even when the mode draws nothing. Between 0 and 1 one random value decides:
  // at rate 0.25 a value of 0.1 loads a video, 0.25 does not.
  s.retryTimer = 0.0f;
  if (s.mode != ReadyMode::FillRate) return;
  // Rate 1 and 0 draw nothing, so switching to them leaves the game's random stream alone.
  if (s.rate >= 1.0f)
    s.filled = true;
  else if (s.rate <= 0.0f)
    s.filled = false;
  else
    s.filled = Random::Value() < s.rate;
}

void RewardedVideo::EndShow(bool rewarded, bool rewardAfterClose) {
  State& s = S();
  // Taken first, because a listener may start the next show and overwrite placement and showId.
  const Placement placement{s.placement, "Reward", 1, s.showId};
  // Reward first, then close, the order a phone SDK usually reports a watched video in (some report the
  // close first: rewardAfterClose). The video counts as over before anyone hears of it, so a listener that
  // asks for the next video is not refused.
  s.showing = false;
  s.remaining = 0.0f;
  RewardedVideoOverlay* overlay = Overlay();
  // When the end comes from the overlay's own OnDestroy, its tree goes away with the node and is
  // left alone. Closing comes before the notifications, or a video opened by a listener would lose
  // its overlay.
  if (overlay && !overlay->IsDestroying() && !overlay->GetScene().IsTearingDown()) overlay->CloseOverlay();
  Log::Info("rewarded video: #{} {}", placement.showId, rewarded ? "watched to the end" : "closed early");
  // Drawn before the listeners run, so the availability they read is already that of the next
  // video.
  DrawFill();
  if (rewarded) s.lastRewarded = placement;
  if (rewarded && !rewardAfterClose) Notify(s.rewarded, placement);
  Notify(s.visibility, false, placement.showId);
  if (rewarded && rewardAfterClose) Notify(s.rewarded, placement);
}

RewardedVideoOverlay* RewardedVideo::Overlay() {
  return S().overlay.Get();
}

}  // namespace engine
