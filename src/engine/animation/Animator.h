#pragma once
// Animator: runs an AnimatorController on a node. Parameters and triggers are set by game code; each
// per-frame hook advances the current state by the scaled frame time, takes the first transition whose
// conditions hold (consuming its trigger) and cross-fades into the new state over the transition's blend
// time. A trigger that no transition takes stays set until one does or ResetTrigger clears it. The rig
// (RunnerRig) reads the current and previous poses with their weight.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  /// Uses the runner controller until SetController is called.
  Animator();

  void SetController(const AnimatorController& controller);
  const AnimatorController& Controller() const { return *controller_; }

  /// Unknown names are ignored with a warning (once per name), like a mistyped parameter in content.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  /// Playback speed multiplier (1 = normal).
  float speed = 1.0f;

  const AnimatorState& CurrentState() const;
  /// Seconds spent in the current state.
  float StateTime() const { return stateTime_; }
  /// StateTime / length (grows past 1 for looping and finished states).
  float NormalizedTime() const;
  /// The state being faded out, or nullptr when no fade is running.
  const AnimatorState* PreviousState() const;
  float PreviousStateTime() const { return prevTime_; }
  /// Weight of the current state, 0..1 (1 when no fade runs).
  float BlendWeight() const;
  bool IsInState(std::string_view name) const { return CurrentState().name == name; }
  /// Number of state changes so far (tests and the console's dump).
  int TransitionCount() const { return transitions_; }

  /// Advances by `dt` seconds (the per-frame hook calls it with the scaled frame time).
  void Advance(float dt);
  /// Jumps to a state at once, without a fade.
  void Play(std::string_view state);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  // A transition with its states and parameters looked up once (Reset), for the per-frame test.
  struct Condition {
    AnimatorCondition::Kind kind;
    const float* value;  // Greater and Less; nullptr: not a parameter (reads 0)
    bool* trigger;       // Trigger; nullptr: not a trigger (never set)
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    size_t firstCondition, conditionCount;
    const AnimatorTransition* source;
  };
  bool Holds(const Transition& t) const;
  void Enter(int state, float blend);
  void Reset();

  const AnimatorController* controller_;
  // Map nodes stay put, so the looked-up pointers into them hold until the next Reset.
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::vector<Transition> transitionsIn_;
  std::vector<Condition> conditions_;
  int current_ = 0;
  int previous_ = -1;
  float stateTime_ = 0.0f;
  float prevTime_ = 0.0f;
  float fade_ = 0.0f;
  float fadeLength_ = 0.0f;
  int transitions_ = 0;
  std::vector<std::string> warned_;
};

}  // namespace engine
