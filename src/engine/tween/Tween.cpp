#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

Tween::Tween(const char* kind) : kind_(kind), createdFrame_(Time::FrameCount()) {}

void Tween::SetDuration(double seconds) {
  duration_ = std::max(0.0, seconds);
  lastLoopAt_ = -1.0;
}
void Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  lastLoopAt_ = -1.0;
}

void Tween::LinkTo(Node* node) {
  linkNode_ = node;
  linkedNode_ = node != nullptr;
}

void Tween::LinkTo(Component* component) {
  linkComponent_ = component;
  linkedComponent_ = component != nullptr;
}

bool Tween::LinksAlive() const {
  if (linkedNode_) {
    const Node* n = linkNode_.Get();
    if (!n || n->IsDestroying()) return false;
  }
  if (linkedComponent_) {
    const Component* c = linkComponent_.Get();
    if (!c || c->IsDestroying() || c->IsRemoved()) return false;
  }
  return true;
}

double Tween::FullDuration() const {
  if (loops_ < 0 && duration_ > 0.0) return std::numeric_limits<double>::infinity();
  return delay_ + std::max(1, loops_) * duration_;
}

std::string Tween::Describe() const {
  std::string s = fmt::format("{} tween", kind_);
  if (!id_.empty()) s += fmt::format(" '{}'", id_);
  if (intId_ != 0) s += fmt::format(" #{}", intId_);
  if (linkedNode_) {
    if (const Node* n = linkNode_.Get()) s += fmt::format(" on '{}'", n->Path());
  }
  if (linkedComponent_) {
    if (const Component* c = linkComponent_.Get())
      s += fmt::format(" on {} of '{}'", c->TypeName(), c->GetNode() ? c->GetNode()->Path() : "?");
  }
  return s;
}

double Tween::EasedFraction(int loop, double fraction) const {
  const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
  const double f = backwards ? 1.0 - fraction : fraction;
  // Linear stays in double, so sequence callbacks land on their exact times.
  if (ease_ == Ease::Linear) return std::clamp(f, 0.0, 1.0);
  return EvaluateEase(ease_, static_cast<float>(f));
}

void Tween::Invoke(Callback& c, const char* which) {
  if (!c) return;
  // A callback may replace itself through a handle while it runs: it runs from a local and goes back to its
  // slot afterwards unless the slot was written meanwhile. Moving, unlike copying, never allocates.
  Callback running = std::move(c);
  c = nullptr;
  const uint64_t writes = callbackWrites_;
  try {
    running();
  } catch (const std::exception& e) {
    Log::Error("{} of {} failed: {}", which, Describe(), e.what());
  }
  if (callbackWrites_ == writes && !c) c = std::move(running);
}

void Tween::LoopAt(double t, int& loop, double& fraction) const {
  const int lastLoop = std::max(1, loops_) - 1;
  if (duration_ <= 0.0) {
    loop = loops_ < 0 ? 0 : lastLoop;
    fraction = 1.0;
    return;
  }
  const double cycles = std::max(0.0, t) / duration_;
  double whole = std::floor(cycles);
  if (loops_ > 0 && whole >= loops_) {
    loop = lastLoop;
    fraction = 1.0;
    return;
  }
  // Loop counts of a forever tween stay far below INT_MAX in any real session.
  loop = static_cast<int>(std::min(whole, 2.0e9));
  fraction = cycles - whole;
}

void Tween::LoopAtRemembered(double t, int& loop, double& fraction) {
  // A step starts where the last one ended: that place is worked out once.
  if (t == lastLoopAt_) {
    loop = lastLoop_;
    fraction = lastFraction_;
    return;
  }
  LoopAt(t, loop, fraction);
  lastLoopAt_ = t;
  lastLoop_ = loop;
  lastFraction_ = fraction;
}

void Tween::ApplyAt(double t) {
  int loop = 0;
  double fraction = 0.0;
  LoopAt(t, loop, fraction);
  Apply(loop, fraction);
}

void Tween::GoTo(double position) {
  if (killed_) return;
  const double full = FullDuration();
  position = std::clamp(position, 0.0, full);
  const double previous = position_;
  position_ = position;
  rewound_ = false;

  if (position < delay_) {
    // Only a sequence sends a tween back into its delay; show the start value again.
    if (begun_) Apply(0, 0.0);
    completed_ = false;
    completedLoops_ = 0;
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    Invoke(onStart_, "OnStart");
    if (killed_) return;
  }

  const double t = position - delay_;
  int fromLoop = 0, toLoop = 0;
  double fromFraction = 0.0, toFraction = 0.0;
  LoopAtRemembered(std::max(0.0, previous - delay_), fromLoop, fromFraction);
  LoopAtRemembered(t, toLoop, toFraction);
  // One step may cross any number of loops (a huge time scale, a long stall): the loops in between show
  // nothing on screen, so only the last MaxLoopsPerStep of them run their callbacks, and a step costs the
  // same whatever its length.
  if (toLoop - fromLoop > MaxLoopsPerStep) {
    fromLoop = toLoop - MaxLoopsPerStep;
    completedLoops_ = fromLoop;
  }
  for (int loop = fromLoop; loop < toLoop; ++loop) {
    Apply(loop, 1.0);
    completedLoops_ = loop + 1;
    Invoke(onStepComplete_, "OnStepComplete");
    if (killed_) return;
    OnLoopStart(loop + 1);
    if (killed_) return;
  }
  if (toLoop < completedLoops_) completedLoops_ = toLoop;
  Apply(toLoop, toFraction);
  if (killed_) return;
  Invoke(onUpdate_, "OnUpdate");
  if (killed_) return;

  const bool atEnd = position >= full;
  if (atEnd && !completed_) {
    completed_ = true;
    completedLoops_ = std::max(1, loops_);
    Invoke(onStepComplete_, "OnStepComplete");
    if (killed_) return;
    Invoke(onComplete_, "OnComplete");
  } else if (!atEnd) {
    completed_ = false;
  }
}

void Tween::Advance(double seconds) {
  if (killed_) return;
  GoTo(std::min(position_ + std::max(0.0, seconds), FullDuration()));
  if (!killed_ && completed_) Kill();
}

void Tween::Rewind(bool forgetStart) {
  position_ = 0.0;
  rewound_ = true;
  completed_ = false;
  completedLoops_ = 0;
  if (forgetStart) {
    begun_ = false;
    OnRewound();
  } else if (begun_) {
    Apply(0, 0.0);
  }
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Complete();
    return;
  }
  killed_ = true;
  Invoke(onKill_, "OnKill");
}

void Tween::Complete() {
  if (killed_) return;
  if (!LinksAlive()) {
    KillSilently();
    return;
  }
  const double full = FullDuration();
  if (std::isfinite(full)) {
    GoTo(full);
  } else {
    // The end of the loop now playing (its boundary would already show the next loop's start).
    const int loop = completedLoops_;
    GoTo(delay_ + (loop + 1) * duration_);
    if (killed_) return;
    Apply(loop, 1.0);
    completed_ = true;
    Invoke(onComplete_, "OnComplete");
  }
  if (killed_) return;
  killed_ = true;
  Invoke(onKill_, "OnKill");
}

}  // namespace engine
