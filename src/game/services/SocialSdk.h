#pragma once
// SocialSdk: the local stand-in of the social service. It behaves toward the game like the phone SDK:
// initialisation with a completion callback, app activation, app events, and sharing a link with a result.
//  - Initialise() completes at once (the callback runs inside the call); events logged before it are held
//    and delivered, in order, when it completes.
//  - App events go to the analytics sink (source "social"); activation is an event "fb_mobile_activate_app".
//  - Share() copies the link to the clipboard and reports the result chosen by the setting ShareOutcome
//    (success by default; "cancel" and "error" let tests and the console drive the other branches).
// Main thread only; results are delivered on the calling thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SocialSdk {
 public:
  enum class ShareOutcome { Success, Cancelled, Error };

  struct ShareResult {
    bool cancelled = false;
    std::string error;  // not empty on failure
  };
  struct ShareContent {
    std::string link;
    std::string title;
    std::string description;
    std::string pictureLink;
  };

  static void Initialise(const std::function<void()>& completed = {});
  static bool IsInitialised();
  static void ActivateApp();
  /// One app event, with text parameters (none for most of the game's events).
  static void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {});
  /// Shares `content`: the link goes to the clipboard, then `done` receives the set outcome.
  static void Share(const ShareContent& content, const std::function<void(const ShareResult&)>& done);

  /// The outcome of the next shares (a setting).
  static void SetShareOutcome(ShareOutcome outcome);
  /// "success", "cancel" or "error"; false for any other text.
  static bool SetShareOutcome(std::string_view name);
  /// Where the shared link goes; the app shell passes the platform clipboard. Without one the link is kept
  /// and readable through LastCopied().
  static void SetClipboard(std::function<void(const std::string&)> writer);
  static const std::string& LastCopied();

  /// Not initialised, nothing held, success, no clipboard (tests).
  static void Reset();

 private:
  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  static SocialSdk& State();

  bool initialised_ = false;
  std::vector<Event> held_;
  ShareOutcome outcome_ = ShareOutcome::Success;
  std::function<void(const std::string&)> clipboard_;
  std::string lastCopied_;
};
