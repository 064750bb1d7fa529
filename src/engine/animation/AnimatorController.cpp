/*
 * Reads an animator's state machine from JSON and refuses text that would leave it inconsistent,
 * so the code running it can look up names without handling misses. FromJson works in dependency
 * order: parameters, triggers and states come first, then the entry and the transitions that refer
 * to them. The built-in runner machine goes through the same parser.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

// Never returns, so callers need no fallback after it. Its std::runtime_error isn't a JSON library
// exception, so the catch blocks in FromJson let it through with its exact path.
[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& what) {
  throw std::runtime_error(source + ": " + path + ": " + what);
}

}  // namespace

// Linear search; the index found is also the state's position in States(). FromJson calls it while
// states_ is still growing, so there it sees only the states read so far.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController AnimatorController::FromJson(std::string_view text, const std::string& source) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Broken syntax has no JSON path yet, so the byte position stands in for it.
    Fail(source, "byte " + std::to_string(e.byte), e.what());
  }
  AnimatorController c;
  try {
    if (j.contains("parameters"))
      for (auto& [k, v] : j.at("parameters").items()) c.parameters_[k] = v.get<float>();
    if (j.contains("triggers"))
      for (auto& t : j.at("triggers")) c.triggers_.push_back(t.get<std::string>());
    // The one required section: a missing "states" throws here and is reported as "(structure)".
    const auto& states = j.at("states");
    for (size_t i = 0; i < states.size(); ++i) {
      const auto& s = states[i];
      AnimatorState st;
      st.name = s.at("name").get<std::string>();
      st.pose = s.value("pose", st.name);
      st.length = s.value("length", 1.0f);
      st.loop = s.value("loop", false);
      // Normalised time divides by the length, so zero must not get through.
      if (st.length <= 0.0f) Fail(source, "/states/" + std::to_string(i) + "/length", "must be above 0");
      // Tested before the push, or the state would find itself. A second state of the same name
      // could never be reached, as FindState returns the first.
      if (c.FindState(st.name) >= 0)
        Fail(source, "/states/" + std::to_string(i) + "/name", "duplicate state '" + st.name + "'");
      c.states_.push_back(st);
    }
    // Without an "entry" the first state is used. An empty state list always fails the check
    // below, so a parsed controller has at least one state.
    c.entry_ = j.value("entry", c.states_.empty() ? std::string() : c.states_.front().name);
    if (c.FindState(c.entry_) < 0) Fail(source, "/entry", "unknown state '" + c.entry_ + "'");
    if (j.contains("transitions")) {
      const auto& ts = j.at("transitions");
      for (size_t i = 0; i < ts.size(); ++i) {
        const auto& t = ts[i];
        const std::string path = "/transitions/" + std::to_string(i);
        AnimatorTransition tr;
        tr.from = t.at("from").get<std::string>();
        tr.to = t.at("to").get<std::string>();
        // "*" is let through because it stands for any state; the target below must always be a
        // real one.
        if (tr.from != "*" && c.FindState(tr.from) < 0)
          Fail(source, path + "/from", "unknown state '" + tr.from + "'");
        if (c.FindState(tr.to) < 0) Fail(source, path + "/to", "unknown state '" + tr.to + "'");
        // The negative default means no exit time, which the check at the end of the loop relies
        // on.
        tr.exitTime = t.value("exitTime", -1.0f);
        tr.blend = t.value("blend", 0.1f);
        tr.canTransitionToSelf = t.value("self", false);
        if (t.contains("trigger")) {
          const std::string name = t.at("trigger").get<std::string>();
          // Triggers and float parameters are separate sets, so a name declared under "parameters"
          // is refused here.
          if (std::find(c.triggers_.begin(), c.triggers_.end(), name) == c.triggers_.end())
            Fail(source, path + "/trigger", "unknown trigger '" + name + "'");
          tr.conditions.push_back({AnimatorCondition::Kind::Trigger, name, 0.0f});
        }
        // Adds one condition per listed parameter, and all of them must hold together. For example
        // "less": { "ControlTime": 0.0001 } becomes Less, ControlTime, 0.0001. The first letter of
        // the key is enough to tell the two kinds apart.
        for (const char* key : {"greater", "less"}) {
          if (!t.contains(key)) continue;
          for (auto& [p, v] : t.at(key).items()) {
            if (!c.parameters_.count(p))
              Fail(source, path + "/" + key + "/" + p, "unknown parameter '" + p + "'");
            tr.conditions.push_back(
                {key[0] == 'g' ? AnimatorCondition::Kind::Greater : AnimatorCondition::Kind::Less, p,
                 v.get<float>()});
          }
        }
        // With neither, nothing would hold the transition back and it would fire as soon as its
        // source state was current.
        if (tr.conditions.empty() && tr.exitTime < 0.0f)
          Fail(source, path, "a transition needs a trigger, a parameter condition or an exit time");
        c.transitions_.push_back(tr);
      }
    }
  } catch (const nlohmann::json::exception& e) {
    // Catches wrong types and missing required keys, for which no precise path is known here.
    Fail(source, "(structure)", e.what());
  }
  return c;
}

// Order matters, as the first transition that holds wins: with Win and Jump set in the same frame,
// Win is taken and Jump stays set for a later step. Start, Tumble and Jump have "self", so their
// trigger restarts them while they're already playing.
std::string_view AnimatorController::RunnerJson() {
  // Knocked down follows "ControlTime" (> 0 while the runner has lost control); "StopCollide" ends it at
  // once. Triggers cut in from any state; one-shot states fall back to locomotion when they end.
  return R"({
  "parameters": { "Speed": 0, "ControlTime": 0 },
  "triggers": ["Jump", "Tumble", "StopCollide", "Win", "Fail", "Start", "Falling"],
  "entry": "Locomotion",
  "states": [
    { "name": "Locomotion", "pose": "locomotion", "length": 1.0, "loop": true },
    { "name": "Jump",       "pose": "jump",       "length": 0.9 },
    { "name": "Tumble",     "pose": "tumble",     "length": 0.8 },
    { "name": "Knocked",    "pose": "knocked",    "length": 1.2, "loop": true },
    { "name": "Win",        "pose": "win",        "length": 1.6, "loop": true },
    { "name": "Fail",       "pose": "fail",       "length": 2.0, "loop": true },
    { "name": "Start",      "pose": "start",      "length": 1.2 },
    { "name": "Falling",    "pose": "falling",    "length": 0.6, "loop": true }
  ],
  "transitions": [
    { "from": "*", "to": "Win",     "trigger": "Win",     "blend": 0.15 },
    { "from": "*", "to": "Fail",    "trigger": "Fail",    "blend": 0.2 },
    { "from": "*", "to": "Start",   "trigger": "Start",   "blend": 0.1, "self": true },
    { "from": "*", "to": "Falling", "trigger": "Falling", "blend": 0.15 },
    { "from": "*", "to": "Tumble",  "trigger": "Tumble",  "blend": 0.08, "self": true },
    { "from": "*", "to": "Jump",    "trigger": "Jump",    "blend": 0.08, "self": true },
    { "from": "Knocked", "to": "Locomotion", "trigger": "StopCollide", "blend": 0.2 },
    { "from": "Knocked", "to": "Locomotion", "less": { "ControlTime": 0.0001 }, "blend": 0.25 },
    { "from": "Locomotion", "to": "Knocked", "greater": { "ControlTime": 0 }, "blend": 0.12 },
    { "from": "Jump",   "to": "Locomotion", "exitTime": 1.0, "blend": 0.15 },
    { "from": "Tumble", "to": "Locomotion", "exitTime": 1.0, "blend": 0.2 },
    { "from": "Start",  "to": "Locomotion", "exitTime": 1.0, "blend": 0.2 }
  ]
})";
}

const AnimatorController& AnimatorController::Runner() {
  // Parsed once, on the first call, and shared by all animators that use it. The reference stays
  // valid until the program ends, so an Animator can keep its address.
  static const AnimatorController c = FromJson(RunnerJson(), "runner animator");
  return c;
}

}  // namespace engine
