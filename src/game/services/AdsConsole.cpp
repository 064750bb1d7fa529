/*
 * Turns the words of one console command into calls on the rewarded-video layer and reports the
 * result as text. Showing goes through AdPlayerManager, so the video is queued and counted like a
 * game request; closing, finishing and late or repeated rewards drive engine::RewardedVideo
 * directly and reach the manager through its listeners. What a reward did is read back by
 * comparing the manager's rewarded count before and after the call.
 */
#include "game/services/AdsConsole.h"

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/platform/RewardedVideo.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"

using engine::RewardedVideo;

namespace {

std::string State() {
  const bool showing = RewardedVideo::IsShowing();
  std::string line = fmt::format("ads: ready {}, available {}, ", RewardedVideo::DescribeReady(),
                                 AdPlayerManager::VideoAdIsReady() ? "yes" : "no");
  if (showing)
    line += fmt::format("showing #{} ({:.1f} s left)", RewardedVideo::CurrentShowId(),
                        RewardedVideo::RemainingSeconds());
  else
    line += "not showing";
  // The queued figure leaves out closed videos, although a late reward could still pay them.
  line += fmt::format(", queued {}, rewarded {}, shown count {}", AdPlayerManager::PendingCount(),
                      AdPlayerManager::RewardedCount(), GameMineModel::Ins().GameAdWatchCount);
  if (!RewardedVideo::IsInitialised()) line += " (SDK not initialised: no AdPlayerManager enabled)";
  return line;
}

// `n` includes the command word: "close" needs 1, "clip 5" needs 2. The message reads args[0], so
// args must not be empty; Run answers that case first.
void Expect(const std::vector<std::string>& args, size_t n) {
  if (args.size() != n)
    throw std::invalid_argument(
        fmt::format("ads {}: wrong number of arguments; usage: {}", args[0], AdsConsole::Usage()));
}

}  // namespace

std::string AdsConsole::Usage() {
  return "ads [state | ready [always|never|RATE] | show | close | finish | late | repeat | clip SECONDS]";
}

std::string AdsConsole::Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "state") {
    if (args.size() > 1) throw std::invalid_argument("ads state takes no argument; usage: " + Usage());
    return State();
  }
  const std::string& what = args[0];
  if (what == "ready") {
    if (args.size() == 1) return "ads ready: " + RewardedVideo::DescribeReady();
    Expect(args, 2);
    RewardedVideo::SetReadyFromText(args[1]);
    return fmt::format("ads ready: {} (available {})", RewardedVideo::DescribeReady(),
                       AdPlayerManager::VideoAdIsReady() ? "yes" : "no");
  }
  if (what == "show") {
    Expect(args, 1);
    if (!AdPlayerManager::ShowVideoAd(std::nullopt)) return "ads show: no video ready (" + State() + ")";
    return fmt::format("ads show: video #{} on screen for {:.1f} s", RewardedVideo::CurrentShowId(),
                       RewardedVideo::RemainingSeconds());
  }
  if (what == "close") {
    Expect(args, 1);
    const uint64_t id = RewardedVideo::CurrentShowId();
    if (!RewardedVideo::CloseNow()) return "ads close: no video showing";
    return fmt::format("ads close: video #{} closed early, no reward", id);
  }
  if (what == "finish") {
    Expect(args, 1);
    const uint64_t id = RewardedVideo::CurrentShowId();
    // OnRewarded raises the count only for a video it finds in its queue. Without a rise,
    // LastRewardOutcome would still describe an earlier video, so it is read only after one. This
    // relies on the reward arriving before FinishNow returns.
    const int before = AdPlayerManager::RewardedCount();
    if (!RewardedVideo::FinishNow()) return "ads finish: no video showing";
    const char* outcome = "no reward action queued for it";  // a video the manager did not ask for
    if (AdPlayerManager::RewardedCount() > before) switch (AdPlayerManager::LastRewardOutcome()) {
        case AdPlayerManager::RewardOutcome::ActionRun:
          outcome = "reward paid";
          break;
        case AdPlayerManager::RewardOutcome::OwnerGone:
          outcome = "its window had closed, reward dropped";
          break;
        // NoAction lands here, as for a video from "ads show", which is queued with an empty
        // action.
        default:
          outcome = "no reward action";
          break;
      }
    return fmt::format("ads finish: video #{} watched to the end, {}", id, outcome);
  }
  if (what == "late") {
    Expect(args, 1);
    const uint64_t id = RewardedVideo::CurrentShowId();
    // Closing only marks the queued entry, so the reward that follows still finds it by show id
    // and raises the count, say from 2 to 3.
    const int before = AdPlayerManager::RewardedCount();
    if (!RewardedVideo::FinishLate()) return "ads late: no video showing";
    return fmt::format(
        "ads late: video #{} watched to the end, closed before its reward, {}", id,
        AdPlayerManager::RewardedCount() > before ? "reward paid" : "no reward action queued for it");
  }
  if (what == "repeat") {
    Expect(args, 1);
    // The first reward took the entry off the queue, so a repeat finds nothing and the count stays
    // put.
    const int before = AdPlayerManager::RewardedCount();
    if (!RewardedVideo::RepeatReward()) return "ads repeat: no video was rewarded yet";
    return fmt::format("ads repeat: reward notification sent again, {}",
                       AdPlayerManager::RewardedCount() > before ? "paid" : "nothing paid");
  }
  if (what == "clip") {
    Expect(args, 2);
    float seconds = 0;
    const std::string& t = args[1];
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds);
    // The end pointer check rejects trailing text such as "5s". Writing !(seconds > 0) also
    // catches NaN, which from_chars accepts and which would pass a plain seconds <= 0 test;
    // infinity fails the upper limit, while 600 itself is allowed.
    if (ec != std::errc() || ptr != t.data() + t.size() || !(seconds > 0.0f) || seconds > 600.0f)
      throw std::invalid_argument("ads clip \"" + t + "\": expected seconds, above 0 and at most 600");
    RewardedVideo::SetClipSeconds(seconds);
    return fmt::format("ads clip: {:g} s", seconds);
  }
  throw std::invalid_argument("ads: unknown \"" + what + "\"; usage: " + Usage());
}
