/*
 * Shows the title screen, counts login days and leads into the main menu. Awake binds the nodes
 * and records the day; Start runs the endless title animations, loads the player's name or
 * registers one on the first start, and waits for a click. EnterGame then closes the window,
 * prepares the player and game models and opens the menu. The saved role name decides whether a
 * player counts as registered.
 */
#include "game/ui/menus/LoginWindow.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/UiEventListener.h"
#include "game/match/GameModel.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/AttributionSdk.h"
#include "game/services/SocialSdk.h"

namespace {

using Key = GameLocalSave::Key;

// Accepts a null `from`, so lookups can be chained: a missing parent yields null and a log line
// for each node below it, not a crash.
engine::Node* Require(engine::Node* from, std::string_view path) {
  engine::Node* n = from ? from->Find(path) : nullptr;
  if (!n) engine::Log::Error("LoginWindow: no node '{}'", path);
  return n;
}

engine::Text* RequireText(engine::Node* from, std::string_view path) {
  engine::Node* n = Require(from, path);
  engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
  // Reports only a node that lacks its Text; Require has already logged a missing node.
  if (n && !t) engine::Log::Error("LoginWindow: node '{}' has no Text", path);
  return t;
}

void LogSocialRegistration() {
  SocialSdk::LogAppEvent(LoginWindow::SocialCompleteRegistration,
                         {{LoginWindow::SocialRegistrationMethod, LoginWindow::DeviceId()}});
}

}  // namespace

// Returns a reference to the one shared string, so an assignment through it changes the id for
// every later event.
std::string& LoginWindow::DeviceId() {
  static std::string id = "quorvale-desktop-0001";
  return id;
}

// Counts a day only when it is later than the last one stored. After day 366 of 2024, day 1 of
// 2025 counts because the year is compared first; going back from 2025 to day 366 of 2024 does
// not. Returns the total, which is 1 after the very first start.
int LoginWindow::RecordLoginDay(int year, int dayOfYear) {
  SaveTransaction day;  // the count and the last day together, or a kill counts the day twice
  const int lastYear = GameLocalSave::GetInt(Key::LoginLastYear, 0);
  const int lastDay = GameLocalSave::GetInt(Key::LoginLastDayOfYear, 0);
  int count = GameLocalSave::GetInt(Key::LoginTotalCount, 0);
  bool later = false;
  // A last year of 0 means that no start has been stored yet, so this day also becomes the first
  // login day.
  if (lastYear == 0) {
    GameLocalSave::SetInt(Key::LoginFirstYear, year);
    GameLocalSave::SetInt(Key::LoginFirstDayOfYear, dayOfYear);
    later = true;
  } else {
    later = year > lastYear || (year == lastYear && dayOfYear > lastDay);
  }
  if (later) ++count;
  GameLocalSave::SetInt(Key::LoginTotalCount, count);
  // A clock set back (or a start on the same day) keeps the last start where it was, so the day is not
  // counted a second time when the clock comes forward again.
  if (later) {
    GameLocalSave::SetInt(Key::LoginLastYear, year);
    GameLocalSave::SetInt(Key::LoginLastDayOfYear, dayOfYear);
  }
  return count;
}

void LoginWindow::Awake() {
  engine::Node* background = Require(GetNode(), "background");
  _titleImg = Require(background, "titleImg");
  _fanImg = Require(_titleImg.Get(), "fan");
  _effectTrans = Require(background, "effect");
  _startObj = Require(background, "startRoot");
  _startText = RequireText(_startObj.Get(), "start");
  _startId = RequireText(_startObj.Get(), "id/name");
  _accountObj = Require(background, "accountRoot");
  if (engine::Node* account = _accountObj.Get()) account->SetActive(false);

  // The game clock's day: never earlier than one already counted, and in one zone whatever the device says.
  const engine::DateTime today = GameClock::Now();
  RecordLoginDay(today.year, today.dayOfYear);
}

void LoginWindow::Start() {
  if (engine::Node* title = _titleImg.Get()) {
    // The bob is relative to the template position: 18 units up and back, 4.5 s each way.
    const float y = title->GetTransform().LocalPosition().y;
    engine::Tweens::LocalMoveY(title, y + 18.0f, 4.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (engine::Node* fan = _fanImg.Get())
    engine::Tweens::RotateBy(fan, engine::Vec3(0, 0, 360), 10.0f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
  if (engine::Node* effect = _effectTrans.Get())
    engine::Tweens::RotateBy(effect, engine::Vec3(0, 0, 360), 50.0f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);

  // Runs before the login event, so on a first start the registration event goes to the
  // attribution service ahead of the login.
  const std::string name = LoadOrRegisterName();
  AttributionSdk::SendEvent(AttributionSdk::Login);
  ShowStart(name);

  if (engine::Node* start = _startObj.Get())
    UiEventListener::Get(start)->OnPointClick = [this](const engine::PointerEventData&) { EnterGame(); };
  if (engine::Text* hint = _startText.Get())
    engine::Tweens::Fade(hint, 0.3f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
}

std::string LoginWindow::LoadOrRegisterName() {
  std::string name = GameLocalSave::GetRegisterAndLogin(Key::RoleName);
  // A stored name means the player is registered. Since the name is saved below on the first
  // start, the registration events are not sent again on later ones.
  if (!name.empty()) return name;
  // In 2025 the name is "Mine2025". It is built from the year alone, so it does not identify a
  // player.
  name = fmt::format("Mine{}", engine::Clock::Now().year);
  GameLocalSave::SetRegisterAndLogin(Key::RoleName, name);
  GameLocalSave::SetRegisterAndLogin(Key::RoleEmail, PlaceholderEmail);
  GameLocalSave::SetRegisterAndLogin(Key::RolePassword, "");
  if (SocialSdk::IsInitialised()) {
    LogSocialRegistration();
  } else {
    // The callback captures nothing from this window, so it may run after the player has entered
    // the game and the window has gone.
    SocialSdk::Initialise([] {
      SocialSdk::ActivateApp();
      LogSocialRegistration();
    });
  }
  // The attribution service does not depend on the social one: a registration made before the social
  // service is up must still be attributed, or that player is never counted as registered.
  AttributionSdk::SendEvent(AttributionSdk::CompleteRegistration, {{"device", DeviceId()}});
  return name;
}

void LoginWindow::ShowStart(const std::string& id) {
  if (engine::Node* start = _startObj.Get()) start->SetActive(true);
  if (engine::Node* account = _accountObj.Get()) account->SetActive(false);
  if (engine::Text* t = _startId.Get()) t->SetText(id);
}

void LoginWindow::EnterGame() {
  // A second click before the window has gone would otherwise open a second main menu.
  if (entered_) return;
  entered_ = true;
  // Read before CloseView, because the menu is opened under this parent after the window has been
  // closed.
  engine::Node* parent = GetNode()->Parent();
  CloseView();
  GameMineModel& mine = GameMineModel::Ins();
  // The player data is initialised at most once and comes before GameModel's Init. Both are done
  // by the time the menu opens.
  if (!mine.Initialised()) mine.InitData();
  GameModel::Ins().Init();
  WindowOpener::TryOpen(MainMenuPath, parent);
}

void LoginWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // These loops have no end of their own. The fade is killed through the Text, since that is the
  // object it was started on; the other three were started on nodes.
  if (engine::Text* t = _startText.Get()) engine::Tweens::Kill(t);
  for (engine::Node* n : {_titleImg.Get(), _fanImg.Get(), _effectTrans.Get()})
    if (n) engine::Tweens::Kill(n);
}
