#include "game/services/AdPlayerManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SdkSendManager.h"

namespace {
int gRewardedCount = 0;
AdPlayerManager::RewardOutcome gLastOutcome = AdPlayerManager::RewardOutcome::None;
}  // namespace

std::deque<AdPlayerManager::PendingAd>& AdPlayerManager::_adEvents() {
  static std::deque<PendingAd> queue;
  static const bool registered = [] {
    // The rewarded-video stand-in beneath it goes with it.
    ResetRegistry::Add("AdPlayerManager", ResetRegistry::Scope::Process, [] {
      engine::RewardedVideo::Reset();
      ResetForTests();
    });
    return true;
  }();
  (void)registered;
  return queue;
}

bool AdPlayerManager::VideoAdIsReady() {
  return engine::RewardedVideo::IsRewardedVideoAvailable();
}

bool AdPlayerManager::ShowVideoAd(std::optional<CallBack> call) {
  return ShowVideoAd(std::move(call), nullptr);
}

bool AdPlayerManager::ShowVideoAd(std::optional<CallBack> call, const engine::Component* owner) {
  return ShowVideoAd(std::move(call), owner, std::nullopt);
}

bool AdPlayerManager::ShowVideoAd(std::optional<CallBack> call, const engine::Component* owner,
                                  std::optional<CallBack> ended) {
  if (!VideoAdIsReady()) return false;
  // The overlay speaks the player's language; the table is surely loaded by the time a window asks.
  auto& lang = GameLanguageModel::Ins();
  engine::RewardedVideo::OverlayTexts texts = engine::RewardedVideo::GetOverlayTexts();
  texts.adTag = lang.GetRealLanguage("观看广告");
  texts.close = lang.GetRealLanguage("关闭");
  engine::RewardedVideo::SetOverlayTexts(texts);

  const uint64_t showId = engine::RewardedVideo::ShowRewardedVideo();
  if (showId == 0) return false;
  // A new video: a closed one's late reward is no longer waited for.
  std::erase_if(_adEvents(), [](const PendingAd& p) { return p.closed; });
  PendingAd pending;
  pending.showId = showId;
  pending.call = std::move(call);
  pending.ended = std::move(ended);
  pending.hasOwner = owner != nullptr;
  pending.owner = owner;
  _adEvents().push_back(std::move(pending));

  GameMineModel& mine = GameMineModel::Ins();
  mine.GameAdWatchCount += 1;
  GameLocalSave::SetInt(GameLocalSave::Key::GameWatchAdCount, mine.GameAdWatchCount);
  MsgManager::Ins().ExecuteMsg(MSG::OnPopUpdateIcon);
  return true;
}

size_t AdPlayerManager::PendingCount() {
  const auto& q = _adEvents();
  return static_cast<size_t>(std::count_if(q.begin(), q.end(), [](const PendingAd& p) { return !p.closed; }));
}

bool AdPlayerManager::IsShowingVideo() {
  const uint64_t id = engine::RewardedVideo::CurrentShowId();
  if (id == 0) return false;
  const auto& q = _adEvents();
  return std::any_of(q.begin(), q.end(), [id](const PendingAd& p) { return p.showId == id; });
}

uint64_t AdPlayerManager::CloseVideo() {
  const uint64_t id = engine::RewardedVideo::CurrentShowId();
  return id != 0 && engine::RewardedVideo::CloseNow() ? id : 0;
}

int AdPlayerManager::RewardedCount() {
  return gRewardedCount;
}

AdPlayerManager::RewardOutcome AdPlayerManager::LastRewardOutcome() {
  return gLastOutcome;
}

void AdPlayerManager::ResetForTests() {
  _adEvents().clear();
  gRewardedCount = 0;
  gLastOutcome = RewardOutcome::None;
}

void AdPlayerManager::OnRewarded(const engine::RewardedVideo::Placement& placement) {
  auto& q = _adEvents();
  const auto it =
      std::find_if(q.begin(), q.end(), [&](const PendingAd& p) { return p.showId == placement.showId; });
  // A repeated notification, or a video someone else asked the SDK for: nothing of ours to pay.
  if (it == q.end()) return;
  PendingAd pending = std::move(*it);
  q.erase(it);  // off the queue before the action runs, so an action that asks for a new video is safe
  ++gRewardedCount;
  gLastOutcome = pending.hasOwner && !pending.owner ? RewardOutcome::OwnerGone
                 : pending.call                     ? RewardOutcome::ActionRun
                                                    : RewardOutcome::NoAction;
  if (pending.hasOwner && !pending.owner) {
    engine::Log::Info("AdPlayerManager: video #{} paid after its window closed; its action is dropped",
                      placement.showId);
  } else if (pending.call) {
    (*pending.call)(MsgArgs{});
  }
  SdkSendManager::SendEvent("all ad times");
  if (pending.ended) (*pending.ended)(MsgArgs{});
}

void AdPlayerManager::OnVideoVisibility(bool opened, uint64_t showId) {
  if (opened) return;
  // Closed without its reward (yet): some SDKs report the reward of a watched video after its close, so
  // the action stays until that video's reward comes or the next video is shown; it never pays a later
  // video's reward. The caller hears now, once, that the video is over.
  std::vector<CallBack> ended;
  for (PendingAd& p : _adEvents()) {
    if (p.showId != showId || p.closed) continue;
    p.closed = true;
    if (p.ended) ended.push_back(*p.ended);
    p.ended.reset();
  }
  for (const CallBack& e : ended) e(MsgArgs{});
}

void AdPlayerManager::OnEnable() {
  MonoBase::OnEnable();
  engine::RewardedVideo::SetAdaptersDebug(true);
  engine::RewardedVideo::ValidateIntegration();
  engine::RewardedVideo::Init(AppKey, GetScene());
  Unsubscribe();
  _rewardedListener = engine::RewardedVideo::AddRewardedListener(&AdPlayerManager::OnRewarded);
  // A video that fails to show queued nothing (ShowVideoAd queues only after a successful show).
  _failedListener =
      engine::RewardedVideo::AddShowFailedListener([](const engine::RewardedVideo::ShowError&) {});
  _visibilityListener = engine::RewardedVideo::AddVisibilityListener(&AdPlayerManager::OnVideoVisibility);
}

void AdPlayerManager::OnDisable() {
  MonoBase::OnDisable();
  Unsubscribe();
}

void AdPlayerManager::OnDestroy() {
  MonoBase::OnDestroy();
  Unsubscribe();
}

void AdPlayerManager::OnApplicationPause(bool paused) {
  engine::RewardedVideo::OnApplicationPause(paused);
}

void AdPlayerManager::Unsubscribe() {
  for (int* id : {&_rewardedListener, &_failedListener, &_visibilityListener}) {
    if (*id) engine::RewardedVideo::RemoveListener(*id);
    *id = 0;
  }
}

void AdPlayerManager::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("AppKey", AppKey);
}
