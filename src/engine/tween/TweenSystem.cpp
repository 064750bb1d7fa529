#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

TweenSystem::~TweenSystem() {
  // The scene is going away: nothing may call back into it.
  for (auto& t : tweens_) t->KillSilently();
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  tweens_.push_back(std::move(tween));
}

void TweenSystem::OnAfterSequences(Scene&) {
  const int64_t frame = Time::FrameCount();
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  ++updating_;
  // Index loop: callbacks may add tweens (the vector can grow and move); new ones wait for the next frame.
  // The vector keeps every tween alive until Compact, which waits for the end of the walk, so a plain
  // pointer is enough.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->IsActive() || t->IsInSequence()) continue;
    if (!t->LinksAlive()) {
      t->KillSilently();
      continue;
    }
    if (t->IsPaused() || t->CreatedFrame() >= frame) continue;
    t->Advance(t->IsUnscaled() ? unscaled : scaled);
  }
  --updating_;
  Compact();
}

void TweenSystem::Compact() {
  if (updating_ > 0) return;
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsInSequence(); });
}

template <class Fn>
int TweenSystem::ForEachLive(Fn&& fn) {
  int n = 0;
  ++updating_;
  // Tweens started by completion callbacks during the walk are not part of it.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->IsActive() || t->IsInSequence()) continue;
    if (fn(*t)) ++n;
  }
  --updating_;
  Compact();
  return n;
}

namespace {
bool KillOne(Tween& t, bool complete) {
  // A tween whose target is gone may not touch it, not even to complete.
  if (!t.LinksAlive())
    t.KillSilently();
  else
    t.Kill(complete);
  return true;
}
}  // namespace

int TweenSystem::Kill(const void* targetKey, bool complete) {
  if (!targetKey) return 0;
  return ForEachLive([&](Tween& t) { return t.Targets(targetKey) && KillOne(t, complete); });
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  return ForEachLive([&](Tween& t) { return t.Id() == id && KillOne(t, complete); });
}

int TweenSystem::KillAll(bool complete) {
  return ForEachLive([&](Tween& t) { return KillOne(t, complete); });
}

int TweenSystem::Pause(const void* targetKey) {
  return ForEachLive([&](Tween& t) {
    if (!t.Targets(targetKey) || t.IsPaused()) return false;
    t.Pause();
    return true;
  });
}

int TweenSystem::Play(const void* targetKey) {
  return ForEachLive([&](Tween& t) {
    if (!t.Targets(targetKey) || !t.IsPaused()) return false;
    t.Play();
    return true;
  });
}

bool TweenSystem::IsTweening(const void* targetKey) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return t->IsActive() && !t->IsInSequence() && t->LinksAlive() && t->Targets(targetKey);
  });
}

size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
        return t->IsActive() && !t->IsInSequence() && t->LinksAlive();
      }));
}

}  // namespace engine
