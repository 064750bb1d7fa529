#pragma once
// ResetRegistry: the one list of the game's process-wide state and how to start it afresh. Each owner of such
// state (the profile, the round's model, the ad and social services, the ghost round's outcome ...) adds its
// reset where the state is first made, so only state that exists is reset and a new owner cannot be forgotten
// by a list somewhere else.
//  - Round scope: what one round leaves behind (computer runners' data, a mode's outcome); a new round
//    starts with NewRound().
//  - Process scope: what lives as long as the program (the profile, the services, input, time); tests
//    start each case with ResetAll(), as a new process would start.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ResetRegistry {
 public:
  enum class Scope { Round, Process };

  /// Adds (or, for an owner already there, replaces) the reset of `owner`'s state.
  static void Add(std::string_view owner, Scope scope, std::function<void()> reset);
  /// Resets the round-scope state: called once when a round starts.
  static void NewRound();
  /// Resets every registered state, round and process: what a fresh program would have.
  static void ResetAll();
  /// The registered owners of a scope, in registration order.
  static std::vector<std::string> Owners(Scope scope);
};
