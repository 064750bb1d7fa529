#pragma once
// LoginWindow: the title screen of the start-up scene. It records the day of every start (distinct days are
// counted), gives the player a local guest name on the very first start, reports registration and login
// to the analytics services, and enters the main menu on a tap of its start panel. There is no account:
// the profile is whatever the save holds.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/ViewBase.h"

class LoginWindow : public ViewBase {
 public:
  /// Stored on the first start in place of a real address.
  static constexpr const char* PlaceholderEmail = "guest@quorvale.local";
  /// The social SDK's standard registration event and its method parameter.
  static constexpr const char* SocialCompleteRegistration = "fb_mobile_complete_registration";
  static constexpr const char* SocialRegistrationMethod = "fb_registration_method";
  static constexpr const char* MainMenuPath = "Prefab/Ui/GameMainUi";

  /// The device's unique identifier as reported to the analytics services. The desktop build has no
  /// platform identifier, so it is a setting; tests and the app shell may replace it.
  static std::string& DeviceId();

  /// Records a start on local day (`year`, `dayOfYear`) in the save: counts it when it is the first start
  /// or later than the last recorded one, and then moves the last start to it. Returns the new count.
  static int RecordLoginDay(int year, int dayOfYear);

  /// Shows the start panel with `id` as the player name and hides the account panel.
  void ShowStart(const std::string& id);
  /// What a tap on the start panel does: closes this window and opens the main menu under its parent.
  void EnterGame();

  /// The title screen cannot be left by the back action.
  bool OnBack() override { return true; }
  bool IsTitleScreen() const override { return true; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// The stored name, or on the first start a new guest name with the registration events.
  std::string LoadOrRegisterName();

  engine::Handle<engine::Node> _titleImg;
  engine::Handle<engine::Node> _fanImg;
  engine::Handle<engine::Node> _effectTrans;
  engine::Handle<engine::Node> _startObj;
  engine::Handle<engine::Text> _startText;
  engine::Handle<engine::Text> _startId;
  engine::Handle<engine::Node> _accountObj;
  bool entered_ = false;
};
