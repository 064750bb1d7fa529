/*
 * Keeps one reset function per owner in a single process-wide list and runs them in registration
 * order, either the round-scope ones or all of them.
 */
#include "game/core/ResetRegistry.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace {

struct Entry {
  std::string owner;
  ResetRegistry::Scope scope;
  std::function<void()> reset;
};

std::vector<Entry>& Entries() {
  // Built on first use, so an owner may register during static initialisation of another source
  // file without depending on the order in which files are initialised.
  static std::vector<Entry> entries = [] {
    // The engine's own process-wide state the game runs on.
    std::vector<Entry> e;
    e.push_back({"engine::Input", ResetRegistry::Scope::Process, [] { engine::Input::Reset(); }});
    e.push_back({"engine::Time", ResetRegistry::Scope::Process, [] { engine::Time::Reset(); }});
    return e;
  }();
  return entries;
}

void Run(bool processToo) {
  // A reset may touch another owner, which then registers late: walk by index over a list that may grow.
  for (size_t i = 0; i < Entries().size(); ++i) {
    const Entry& e = Entries()[i];
    if (e.scope == ResetRegistry::Scope::Round || processToo) {
      // Run a copy: if the reset registers a new owner, the vector may reallocate, which would
      // leave e dangling and destroy the function while it runs.
      const std::function<void()> reset = e.reset;
      reset();
    }
  }
}

}  // namespace

void ResetRegistry::Add(std::string_view owner, Scope scope, std::function<void()> reset) {
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.owner == owner; });
  if (it != entries.end()) {
    // Replacing in place keeps the owner's position, so the order of resets does not change.
    it->scope = scope;
    it->reset = std::move(reset);
    return;
  }
  entries.push_back({std::string(owner), scope, std::move(reset)});
}

void ResetRegistry::NewRound() {
  Run(false);
}

void ResetRegistry::ResetAll() {
  Run(true);
}

std::vector<std::string> ResetRegistry::Owners(Scope scope) {
  std::vector<std::string> out;
  for (const Entry& e : Entries())
    if (e.scope == scope) out.push_back(e.owner);
  return out;
}
