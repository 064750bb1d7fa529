#pragma once
// AnimatorController: the state machine of an Animator, as data (JSON). States name a procedural pose;
// transitions go from a state (or from any state, "from": "*") to another when all their conditions hold:
// a trigger was set, a float parameter is above or below a threshold, or the state's normalised time
// reached "exitTime". The first matching transition in file order wins. Example:
//
//   { "parameters": { "Speed": 0, "ControlTime": 0 },
//     "triggers": ["Jump"],
//     "entry": "Locomotion",
//     "states": [ { "name": "Locomotion", "pose": "locomotion", "loop": true },
//                 { "name": "Jump", "pose": "jump", "length": 0.8 } ],
//     "transitions": [ { "from": "*", "to": "Jump", "trigger": "Jump", "blend": 0.08 },
//                      { "from": "Jump", "to": "Locomotion", "exitTime": 1.0, "blend": 0.15 } ] }
//
// Times in seconds; "blend" is the cross-fade duration.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
  std::string name;
  std::string pose;     // procedural pose name, read by the rig
  float length = 1.0f;  // seconds for normalised time 1
  bool loop = false;
};

struct AnimatorCondition {
  enum class Kind { Trigger, Greater, Less } kind = Kind::Trigger;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // "*" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;  // normalised time of `from` that must be reached, < 0: none
  float blend = 0.1f;      // seconds
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  /// Parses the JSON above; throws naming `source` and the JSON path of the bad entry.
  static AnimatorController FromJson(std::string_view json, const std::string& source);
  /// The runners' controller: "Speed", "ControlTime" and the triggers "Jump", "Tumble", "StopCollide",
  /// "Win", "Fail", "Start", "Falling".
  static const AnimatorController& Runner();
  /// Its JSON text (kept in the code so every runner, headless or not, has the same machine).
  static std::string_view RunnerJson();

  const std::map<std::string, float, std::less<>>& Parameters() const { return parameters_; }
  const std::vector<std::string>& Triggers() const { return triggers_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  const std::string& Entry() const { return entry_; }
  /// Index of a state by name, -1 when none.
  int FindState(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> parameters_;
  std::vector<std::string> triggers_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string entry_;
};

}  // namespace engine
