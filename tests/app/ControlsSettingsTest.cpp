// The player's own controls inside the whole game: keys rebound on the settings window's controls page
// (saved, read back, conflicts refused), the 30 fps and reduced-motion switches taking effect, and the pad
// in a round (right stick turns the view, start opens the in-round settings, east closes them, unplugging
// lets go of the stick).
#include <gtest/gtest.h>

#include "GameSession.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/menus/GamingSetWindow.h"
#include "game/ui/menus/SetUi.h"
#include "support/ExpectErrorLog.h"

namespace {

using engine::Input;
using engine::Key;

class ControlsSettings : public GameSession {
 protected:
  ControlsSettings() : GameSession("controls-settings", 7) {}
  void SetUp() override {
    Input::ResetBindings();
    GameSession::SetUp();
    Console(
        "pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; click LoginWindow/background/startRoot",
        60);
  }
  void TearDown() override {
    Input::InjectPadConnected(false);
    Steps(1);
    GameSession::TearDown();
    Input::ResetBindings();
    engine::Tweens::SetReducedMotion(false);
  }
  SetUi* OpenSettings() {
    Console("open SetUi", 30);
    return Find<SetUi>();
  }
  std::string ChipText(const char* action) {
    engine::Node* n = game->UiRoot()->Find(std::string("SetUi/controls/rows/") + action + "/chip/keys");
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  void Press(Key k) {
    Input::InjectKey(k, true);
    Steps(1);
    Input::InjectKey(k, false);
    Steps(1);
  }
  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
};

TEST_F(ControlsSettings, AReboundKeyIsSavedReadBackAndConflictsAreRefused) {
  SetUi* set = OpenSettings();
  ASSERT_NE(set, nullptr);
  Console("click SetUi/root/btns/controls", 2);
  ASSERT_TRUE(set->ControlsShown());
  EXPECT_EQ(ChipText("MoveForward"), "W / Up");
  EXPECT_EQ(ChipText("Jump"), "Space");

  Console("click SetUi/controls/rows/Jump", 2);
  EXPECT_EQ(set->WaitingAction(), "Jump");
  EXPECT_EQ(ChipText("Jump"), "Press a new key");

  // W belongs to moving forward: refused with a tip, nothing changes, the row still waits.
  Press(Key::W);
  CommonTipWindow* tip = Find<CommonTipWindow>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->ContentText(), "That key is already used by another action");
  EXPECT_EQ(Input::BoundKeys("Jump"), std::vector<Key>{Key::Space});
  EXPECT_EQ(set->WaitingAction(), "Jump");
  EXPECT_FALSE(Store().HasKey(GamePlayerSettings::Key::ControlKeys));
  // F11 is the window's own (full screen).
  EXPECT_EQ(GamePlayerSettings::RebindKey("Jump", Key::F11), GamePlayerSettings::Rebind::Reserved);

  Press(Key::J);
  EXPECT_EQ(set->WaitingAction(), "");
  EXPECT_EQ(ChipText("Jump"), "J");
  EXPECT_EQ(Input::BoundKeys("Jump"), std::vector<Key>{Key::J});
  const std::string saved = Store().GetString(GamePlayerSettings::Key::ControlKeys);
  EXPECT_NE(saved.find("Jump=J;"), std::string::npos) << saved;

  // Moving forward on I keeps the arrow key beside it.
  Console("click SetUi/controls/rows/MoveForward", 2);
  Press(Key::I);
  EXPECT_EQ(ChipText("MoveForward"), "I / Up");

  // What the next start reads: the saved text, not what happens to be in the engine.
  Input::ResetBindings();
  GamePlayerSettings::Apply();
  EXPECT_EQ(Input::BoundKeys("Jump"), std::vector<Key>{Key::J});
  EXPECT_EQ(Input::BoundKeys("MoveForward"), (std::vector<Key>{Key::I, Key::Up}));
  EXPECT_EQ(Input::BoundKeys("MoveBack"), (std::vector<Key>{Key::S, Key::Down}));

  // The back action on the controls page goes back to the settings, a second one closes the window.
  Console("back", 2);
  EXPECT_FALSE(set->ControlsShown());
  EXPECT_NE(Find<SetUi>(), nullptr);
  Console("click SetUi/root/btns/controls; click SetUi/controls/defaults", 2);
  EXPECT_EQ(Input::BoundKeys("Jump"), std::vector<Key>{Key::Space});
  EXPECT_NE(Store().GetString(GamePlayerSettings::Key::ControlKeys).find("Jump=Space;"), std::string::npos);
}

TEST(ControlKeysText, AGarbledSaveKeepsTheDefaultsOfWhatItCannotRead) {
  testsupport::ExpectErrorLog skipped("save key ControlKeysKey: skipped", 3),
      unknown("unknown key \"Nope\" for MoveLeft");
  engine::Input::ResetBindings();
  GamePlayerSettings::DecodeKeys("Jump=J;Fly=F;MoveLeft=Nope;TurnLeft=Z,Q;;=;Cancel");
  EXPECT_EQ(Input::BoundKeys("Jump"), std::vector<Key>{Key::J});
  EXPECT_EQ(Input::BoundKeys("MoveLeft"), (std::vector<Key>{Key::A, Key::Left}));
  EXPECT_EQ(Input::BoundKeys("TurnLeft"), (std::vector<Key>{Key::Z, Key::Q}));
  EXPECT_EQ(Input::BoundKeys("Cancel"), std::vector<Key>{Key::Escape});
  // What it writes reads back to the same bindings.
  const std::string text = GamePlayerSettings::EncodeKeys();
  engine::Input::ResetBindings();
  GamePlayerSettings::DecodeKeys(text);
  EXPECT_EQ(GamePlayerSettings::EncodeKeys(), text);
  engine::Input::ResetBindings();
}

TEST_F(ControlsSettings, TheBatteryAndReducedMotionSwitchesTakeEffectAndAreSaved) {
  ASSERT_NE(OpenSettings(), nullptr);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  Console("click SetUi/root/btns/fps30; click SetUi/root/btns/motion", 2);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
  EXPECT_EQ(Store().GetInt(GamePlayerSettings::Key::Fps30), 1);
  EXPECT_EQ(Store().GetInt(GamePlayerSettings::Key::ReducedMotion), 1);
  EXPECT_TRUE(engine::Tweens::ReducedMotion());

  // A shake under reduced motion keeps its time but does not move.
  engine::Node* n = game->GetScene().CreateNode("shaken");
  bool done = false;
  engine::Tweens::ShakePosition(n, 0.2f, 3.0f).OnComplete([&done] { done = true; });
  float moved = 0;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    moved = std::max(moved, glm::length(n->GetTransform().LocalPosition()));
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(moved, 0.0f);

  Console("click SetUi/root/btns/fps30", 2);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(Store().GetInt(GamePlayerSettings::Key::Fps30), 0);
}

TEST_F(ControlsSettings, TheGhostSwitchShowsTheSavedSettingAndSavesItsChange) {
  EXPECT_TRUE(GamePlayerSettings::BestTimeGhost()) << "the ghost runs unless switched off";
  ASSERT_NE(OpenSettings(), nullptr);
  engine::Node* row = game->UiRoot()->Find("SetUi/root/btns/ghost");
  auto* toggle = row ? row->GetComponent<engine::Toggle>() : nullptr;
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn());
  Console("click SetUi/root/btns/ghost", 2);
  EXPECT_EQ(Store().GetInt(GamePlayerSettings::Key::BestTimeGhost, -1), 0);
  EXPECT_FALSE(GamePlayerSettings::BestTimeGhost());
  Console("click SetUi/root/btns/ghost", 2);
  EXPECT_EQ(Store().GetInt(GamePlayerSettings::Key::BestTimeGhost, -1), 1);
}

TEST_F(ControlsSettings, ThePadTurnsTheViewOpensTheRoundSettingsAndLetsGoWhenPulledOut) {
  Console("level 1", 2);
  ASSERT_TRUE(
      StepUntil([] { return GameRoot::LastOutcome() == "running" && GameModel::Ins().RoleControl; }, 900));
  Steps(30);
  engine::Node* pivot = GameModel::Ins().CameraRotate.Get();
  ASSERT_NE(pivot, nullptr);
  const float yaw0 = pivot->GetTransform().LocalEulerAngles().y;
  Console("pad axis rightx 1", 30);  // half a second at full deflection
  const float turned = pivot->GetTransform().LocalEulerAngles().y - yaw0;
  EXPECT_NEAR(std::fabs(turned), 60.0f, 4.0f);
  Console("pad axis rightx 0", 2);

  // The left stick is the movement axes; pulling the pad out mid-round lets go of it.
  Console("pad axis lefty 1", 2);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  Console("pad disconnect", 2);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  Console("pad connect; pad axis leftx -0.6", 2);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
  Console("pad axis leftx 0", 2);

  // Start is the HUD's settings button; east is the back action and closes them again.
  Console("pad tap start", 20);
  ASSERT_NE(Find<GamingSetWindow>(), nullptr);
  Console("pad tap east", 30);
  EXPECT_EQ(Find<GamingSetWindow>(), nullptr);
  EXPECT_EQ(GameRoot::LastOutcome(), "running");
}

}  // namespace
