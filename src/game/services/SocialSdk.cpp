/*
 * Plays the social service inside the process, with one shared state object behind the static
 * methods. Events logged before Initialise wait in that state and go to the analytics sink when it
 * runs; later ones go there directly. Share makes no network call: it answers with whatever
 * outcome was set beforehand, before it returns.
 */
#include "game/services/SocialSdk.h"

#include "engine/core/Log.h"
#include "game/core/ResetRegistry.h"
#include "game/services/AnalyticsSink.h"

SocialSdk& SocialSdk::State() {
  // A static initialiser runs only on the first call, so the reset hook is registered once.
  static const bool registered = [] {
    ResetRegistry::Add("SocialSdk", ResetRegistry::Scope::Process, [] { Reset(); });
    return true;
  }();
  (void)registered;
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Initialise(const std::function<void()>& completed) {
  SocialSdk& s = State();
  if (!s.initialised_) {
    s.initialised_ = true;
    std::vector<Event> held;
    // The flag is set and the queue emptied before delivery, so the loop walks a local list that
    // no newly logged event can change.
    held.swap(s.held_);
    for (const Event& e : held) AnalyticsSink::Write("social", e.name, e.parameters);
  }
  // Runs on repeated calls too, although those deliver nothing.
  if (completed) completed();
}

bool SocialSdk::IsInitialised() {
  return State().initialised_;
}

void SocialSdk::ActivateApp() {
  LogAppEvent("fb_mobile_activate_app");
}

void SocialSdk::LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
  SocialSdk& s = State();
  if (!s.initialised_) {
    s.held_.push_back({std::string(name), parameters});
    return;
  }
  AnalyticsSink::Write("social", name, parameters);
}

void SocialSdk::Share(const ShareContent& content, const std::function<void(const ShareResult&)>& done) {
  SocialSdk& s = State();
  if (s.clipboard_) s.clipboard_(content.link);
  // Kept whatever the outcome, so a cancelled or failed share also changes LastCopied().
  s.lastCopied_ = content.link;
  ShareResult result;
  switch (s.outcome_) {
    case ShareOutcome::Success:
      break;
    case ShareOutcome::Cancelled:
      result.cancelled = true;
      break;
    case ShareOutcome::Error:
      result.error = "share failed (stand-in setting)";
      break;
  }
  engine::Log::Info("social: share of {} -> {}", content.link,
                    result.cancelled       ? "cancelled"
                    : result.error.empty() ? "success"
                                           : result.error);
  if (done) done(result);
}

void SocialSdk::SetShareOutcome(ShareOutcome outcome) {
  State().outcome_ = outcome;
}

bool SocialSdk::SetShareOutcome(std::string_view name) {
  if (name == "success")
    SetShareOutcome(ShareOutcome::Success);
  else if (name == "cancel")
    SetShareOutcome(ShareOutcome::Cancelled);
  else if (name == "error")
    SetShareOutcome(ShareOutcome::Error);
  else
    return false;
  // Reached only for a known name; any other text leaves the outcome as it was.
  return true;
}

void SocialSdk::SetClipboard(std::function<void(const std::string&)> writer) {
  State().clipboard_ = std::move(writer);
}

const std::string& SocialSdk::LastCopied() {
  return State().lastCopied_;
}

void SocialSdk::Reset() {
  State() = SocialSdk();
}
