/*
 * Steps the state machine described by an AnimatorController and tracks the state times and fade
 * progress behind a two-pose blend. Reset turns the controller's name-based transitions into
 * indices and pointers; Advance tests these through Holds and switches state through Enter. The
 * setters only write into the maps those pointers lead to, so a new value or trigger has no effect
 * before the next Advance.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animator::Animator() : controller_(&AnimatorController::Runner()) {
  Reset();
}

// Keeps only the address, so the controller must outlive its use here. Parameters go back to the
// new controller's defaults and set triggers are lost.
void Animator::SetController(const AnimatorController& controller) {
  controller_ = &controller;
  Reset();
}

void Animator::Reset() {
  floats_.clear();
  triggers_.clear();
  // Both maps must be filled before the loop below takes addresses of their values.
  for (const auto& [k, v] : controller_->Parameters()) floats_[k] = v;
  for (const std::string& t : controller_->Triggers()) triggers_[t] = false;
  transitionsIn_.clear();
  conditions_.clear();
  for (const AnimatorTransition& t : controller_->Transitions()) {
    // conditions_.size() is read before this transition's conditions are appended, so it marks
    // where its slice starts. In the runner controller the first nine transitions have one
    // condition each, so Jump to Locomotion gets first 9, count 0.
    transitionsIn_.push_back({t.from == "*" ? -1 : controller_->FindState(t.from),
                              controller_->FindState(t.to), conditions_.size(), t.conditions.size(), &t});
    for (const AnimatorCondition& c : t.conditions) {
      Condition in{c.kind, nullptr, nullptr, c.threshold};
      if (c.kind == AnimatorCondition::Kind::Trigger) {
        if (auto it = triggers_.find(c.parameter); it != triggers_.end()) in.trigger = &it->second;
      } else if (auto it = floats_.find(c.parameter); it != floats_.end()) {
        in.value = &it->second;
      }
      conditions_.push_back(in);
    }
  }
  current_ = std::max(0, controller_->FindState(controller_->Entry()));
  previous_ = -1;
  stateTime_ = prevTime_ = fade_ = fadeLength_ = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      Log::Warn("Animator: no float parameter '{}'", name);
    }
    return;
  }
  // Written in place, because conditions_ points at this very value.
  it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) {
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      Log::Warn("Animator: no trigger '{}'", name);
    }
    return;
  }
  it->second = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

const AnimatorState& Animator::CurrentState() const {
  return controller_->States().at(static_cast<size_t>(current_));
}

float Animator::NormalizedTime() const {
  // The division relies on FromJson rejecting lengths of 0 or less.
  return stateTime_ / CurrentState().length;
}

const AnimatorState* Animator::PreviousState() const {
  return previous_ >= 0 ? &controller_->States()[static_cast<size_t>(previous_)] : nullptr;
}

float Animator::BlendWeight() const {
  // Also keeps a zero fade length out of the division below.
  if (previous_ < 0 || fadeLength_ <= 0.0f) return 1.0f;
  return std::clamp(fade_ / fadeLength_, 0.0f, 1.0f);
}

// True when the source state, the self rule, the exit time and every condition agree. Changes
// nothing, so triggers survive a failed test.
bool Animator::Holds(const Transition& t) const {
  if (t.from >= 0 && t.from != current_) return false;
  if (t.to == current_ && !t.source->canTransitionToSelf) return false;
  // Measured on the current state: Jump lasts 0.9 s, so its exit time of 1.0 is reached once
  // stateTime_ is 0.9.
  if (t.source->exitTime >= 0.0f && NormalizedTime() < t.source->exitTime) return false;
  for (size_t i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i) {
    const Condition& c = conditions_[i];
    switch (c.kind) {
      case AnimatorCondition::Kind::Trigger:
        if (!c.trigger || !*c.trigger) return false;
        break;
      case AnimatorCondition::Kind::Greater:
        // The comparison is strict, so a ControlTime of 0 doesn't pass "greater 0". A NaN value
        // fails here and in Less.
        if (!((c.value ? *c.value : 0.0f) > c.threshold)) return false;
        break;
      case AnimatorCondition::Kind::Less:
        if (!((c.value ? *c.value : 0.0f) < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Only one outgoing state is kept: entering during a fade drops the older one and fades from the
// state that was current. The old state and time must be saved before they are overwritten.
void Animator::Enter(int state, float blend) {
  previous_ = current_;
  prevTime_ = stateTime_;
  current_ = state;
  stateTime_ = 0.0f;
  fade_ = 0.0f;
  fadeLength_ = std::max(0.0f, blend);
  if (fadeLength_ <= 0.0f) previous_ = -1;
  ++transitions_;
}

void Animator::Advance(float dt) {
  dt *= speed;
  stateTime_ += dt;
  if (previous_ >= 0) {
    prevTime_ += dt;
    fade_ += dt;
    // With a blend of 0.08 s the weight is 0 on entry and 0.5 after 0.04 s; at 0.08 s the old
    // state is let go.
    if (fade_ >= fadeLength_) previous_ = -1;
  }
  // One transition per step: a trigger set this frame is seen in this frame's step.
  for (const Transition& t : transitionsIn_) {
    if (!Holds(t)) continue;
    // Only the taken transition's triggers are cleared. The pointers can't be null here, since
    // Holds has just read true through them.
    for (size_t i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i)
      if (conditions_[i].kind == AnimatorCondition::Kind::Trigger) *conditions_[i].trigger = false;
    Enter(t.to, t.source->blend);
    break;
  }
}

void Animator::Play(std::string_view state) {
  const int i = controller_->FindState(state);
  if (i < 0) {
    Log::Warn("Animator: no state '{}'", state);
    return;
  }
  // Skips all conditions and leaves triggers as they are. Playing the current state restarts it,
  // and TransitionCount goes up either way.
  Enter(i, 0.0f);
}

void Animator::Update() {
  Advance(Time::DeltaTime());
}

void Animator::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("PlaybackSpeed", speed);
}

}  // namespace engine
