// The settings of the main menu (saved and applied at once, language switching), the labels and images that
// follow the language, the in-round settings (replay for strength, leaving the round) and the friends and
// mail windows, driven through their real templates with taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "SettingsWindowsFixture.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateWriter.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/Utils.h"
#include "game/core/ViewBase.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/daily/StrengthWindow.h"
#include "game/ui/menus/ComingSoon.h"
#include "game/ui/menus/FirendWindow.h"
#include "game/ui/menus/GameTextChange.h"
#include "game/ui/menus/GameTextChangeImg.h"
#include "game/ui/menus/GamingSetWindow.h"
#include "game/ui/menus/MailWindow.h"
#include "game/ui/menus/SetUi.h"

namespace {

using Key = GameLocalSave::Key;

class SettingsWindows : public SettingsWindowsFixture {
 protected:
  template <class T>
  T* Open(const char* path) {
    T* w = Utils::LoadView<T>(path, uiRoot);
    // This records a failure but does not stop the test, so a null window still goes back to the
    // caller.
    EXPECT_NE(w, nullptr) << path;
    Frames(6);  // past the 0.2 s opening animations
    return w;
  }
  /// Compares addresses only: a closed window is gone at the end of its frame and must not be touched.
  template <class T>
  bool IsOpen(T* w) {
    const std::vector<T*> open = OpenWindows<T>();
    return std::find(open.begin(), open.end(), w) != open.end();
  }
  // The path must lead to a node with a Toggle; nothing here checks for null.
  static bool ToggleOn(engine::Node* window, const char* path) {
    return window->Find(path)->GetComponent<engine::Toggle>()->IsOn();
  }
  static int DropdownValue(engine::Node* window) {
    return window->Find("root/Dropdown")->GetComponent<engine::Dropdown>()->Value();
  }
  /// Taps the dropdown open and then its option `index`.
  void ChooseLanguage(engine::Node* setUi, int index) {
    TapNode(setUi, "root/Dropdown");
    // The open list hangs under the UI root, not under the settings window, so it is looked up
    // there.
    engine::Node* list = uiRoot->Find("Dropdown List");
    ASSERT_NE(list, nullptr) << "the option list did not open";
    const auto& options = setUi->Find("root/Dropdown")->GetComponent<engine::Dropdown>()->Options();
    // The name of an item holds its index and its text, so index 2 is looked up as "Item 2:
    // English".
    TapNode(list,
            ("Item " + std::to_string(index) + ": " + options[static_cast<size_t>(index)].text).c_str());
  }
  std::vector<std::string> TipTexts() {
    std::vector<std::string> out;
    for (CommonTipWindow* tip : OpenWindows<CommonTipWindow>()) out.push_back(tip->ContentText());
    return out;
  }
  // Sets the model and the store alike, because tests compare both afterwards. TryAddHp may change
  // the amount, so the assert makes sure that the test starts from exactly this value.
  static void SetStrength(int value) {
    GameMineModel& mine = GameMineModel::Ins();
    mine.Strength = value;
    GameLocalSave::SaveStrength(value);
    mine.TryAddHp();
    ASSERT_EQ(mine.Strength, value);
  }
  /// Taps a button of the in-round settings, then OK (or cancel) on the confirmation it asks.
  void AnswerConfirmation(GamingSetWindow* w, const char* button, bool ok) {
    // The button opens the question as a window of its own under the UI root. There must be
    // exactly one, or the tap could answer a leftover. The frames before the answer let it finish
    // opening; those after it let the windows close.
    TapNode(w->GetNode(), (std::string("back/Image/") + button).c_str());
    const std::vector<CommonWindow*> dialogs = OpenWindows<CommonWindow>();
    ASSERT_EQ(dialogs.size(), 1u) << "no confirmation after " << button;
    Frames(6);
    TapNode(dialogs[0]->GetNode(), ok ? "mask/background/okBtn" : "mask/background/noBtn");
    Frames(6);
  }
  // The messages that restart, clear or leave a round. PostedAmong gives an empty list for them
  // when the round was left alone. Taking data() drops the length of the view, so it relies on the
  // names ending in a null, as string literals do.
  const std::vector<std::string> roundMessages{MSG::OnGameReadyReplay.data(), MSG::OnBeginLevel.data(),
                                               MSG::OnClearMap.data(), MSG::OnBackToMainUi.data()};
};

// ---- SetUi

TEST_F(SettingsWindows, SoundSettingsAreSavedAppliedAtOnceAndReadBackAfterARestart) {
  const std::filesystem::path file = scratch / "profile.sqlite3";
  // A store on a file, so that it can be let go and opened again below as a restart would do.
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenFile(file));
  // Starting from 0 makes the later choice of 2 a real change, which is posted once.
  GameLocalSave::SetLanguage(Key::GameLanguage, 0);

  SetUi* w = Open<SetUi>("Prefab/Ui/SetUi");
  engine::Node* window = w->GetNode();
  EXPECT_TRUE(ToggleOn(window, "root/btns/music")) << "both are on by default";
  EXPECT_TRUE(ToggleOn(window, "root/btns/audio"));

  TapNode(window, "root/btns/music");
  EXPECT_EQ(GameLocalSave::GetMusicAudio(Key::MusicSet), 0);
  // Turning the music off must leave the other setting at its default of 1.
  EXPECT_EQ(GameLocalSave::GetMusicAudio(Key::AudioSet), 1);
  EXPECT_FLOAT_EQ(audioPlayer->Music->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(audioPlayer->Audio->Volume(), 1.0f);
  EXPECT_TRUE(window->Find("root/btns/music/icon/off")->ActiveSelf()) << "the off look";
  // The knob sits left of the centre when off and right of it when on; only the sign is checked.
  EXPECT_LT(window->Find("root/btns/music/switch/knob")->GetTransform().LocalPosition().x, 0.0f);

  TapNode(window, "root/btns/audio");
  EXPECT_EQ(GameLocalSave::GetMusicAudio(Key::AudioSet), 0);
  EXPECT_FLOAT_EQ(audioPlayer->Audio->Volume(), 0.0f);
  // The audio switch governs two sources, the general one and the one for the interface.
  EXPECT_FLOAT_EQ(audioPlayer->UiAudio->Volume(), 0.0f);

  // Music goes back on while audio stays off. With two different values saved, a restart that
  // returned the defaults, or mixed up the two keys, would be noticed.
  TapNode(window, "root/btns/music");
  EXPECT_EQ(GameLocalSave::GetMusicAudio(Key::MusicSet), 1);
  EXPECT_FLOAT_EQ(audioPlayer->Music->Volume(), 1.0f);
  EXPECT_GT(window->Find("root/btns/music/switch/knob")->GetTransform().LocalPosition().x, 0.0f);
  ChooseLanguage(window, 2);

  // The game is restarted: the store is reopened from its file and the window opened again.
  w->OnClickCloseBtn();
  Frames(6);
  EXPECT_FALSE(IsOpen(w));
  // The default is cleared before the file is opened again, so what the new window shows has to
  // come from the file.
  engine::KeyValueStore::SetDefault(nullptr);
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenFile(file));
  window = Open<SetUi>("Prefab/Ui/SetUi")->GetNode();
  EXPECT_TRUE(ToggleOn(window, "root/btns/music"));
  EXPECT_FALSE(ToggleOn(window, "root/btns/audio"));
  EXPECT_TRUE(window->Find("root/btns/audio/icon/off")->ActiveSelf());
  EXPECT_EQ(DropdownValue(window), 2);
  EXPECT_EQ(TextAt(window, "root/Dropdown/Label"), "English");
  // Counts over both windows: opening the second one with English already stored must not post
  // again.
  EXPECT_EQ(Posts("OnChangeLanguage"), 1) << "only the one switch to English";
}

TEST_F(SettingsWindows, TheLanguageListShowsEachLanguageInItsOwnScriptAndOnlyAChangePostsTheSwitch) {
  // A value other than 0 shows that the dropdown takes the stored language and not its first
  // entry.
  GameLocalSave::SetLanguage(Key::GameLanguage, 1);
  SetUi* w = Open<SetUi>("Prefab/Ui/SetUi");
  engine::Node* window = w->GetNode();
  std::vector<std::string> options;
  for (const auto& o : window->Find("root/Dropdown")->GetComponent<engine::Dropdown>()->Options())
    options.push_back(o.text);
  EXPECT_EQ(options, (std::vector<std::string>{"简体中文", "繁體中文", "English"}));
  EXPECT_EQ(DropdownValue(window), 1);
  EXPECT_EQ(Posts("OnChangeLanguage"), 0) << "showing the stored language is not a change";

  ChooseLanguage(window, 1);
  // The tap before may go no further than the dropdown, as the entry is already chosen. Calling
  // the handler directly reaches the window's own check for an unchanged language.
  w->OnDropDownChange(1);
  EXPECT_EQ(Posts("OnChangeLanguage"), 0);
  EXPECT_EQ(GameLocalSave::GetLanguage(Key::GameLanguage), 1);

  ChooseLanguage(window, 2);
  EXPECT_EQ(Posts("OnChangeLanguage"), 1);
  EXPECT_EQ(GameLocalSave::GetLanguage(Key::GameLanguage), 2);
  EXPECT_EQ(TextAt(window, "root/title"), "Settings") << "its own labels follow at once";
}

TEST_F(SettingsWindows, BackSlidesTheSettingsOutBeforeClosing) {
  SetUi* w = Open<SetUi>("Prefab/Ui/SetUi");
  engine::Node* root = w->GetNode()->Find("root");
  EXPECT_NEAR(root->GetTransform().LocalPosition().x, 0.0f, 0.01f);
  // BackTopmost gives back the view that took the step back, here the settings window and not
  // null.
  EXPECT_EQ(ViewBase::BackTopmost(uiRoot), w);
  // One frame is enough to see the root move to the left but too short for the slide to end; the
  // six further frames below finish it.
  Frames(1);
  EXPECT_TRUE(IsOpen(w)) << "still sliding";
  EXPECT_LT(root->GetTransform().LocalPosition().x, 0.0f);
  Frames(6);
  EXPECT_FALSE(IsOpen(w));
}

// ---- labels and images that follow the language

TEST_F(SettingsWindows, ALanguageSwitchReRendersTheLabelsOfEveryOpenWindowAndBack) {
  GameLocalSave::SetLanguage(Key::GameLanguage, 0);
  // A window of labels: one from its template key, one its window writes at run time.
  engine::Node* panel = uiRoot->CreateChild("Panel");
  // Builds a label under the panel. Its text and its Special flag are both set before a frame
  // runs, because a label that is not Special takes its key from the text it starts with.
  auto label = [&](const char* name, const char* textValue, bool special) {
    engine::Node* n = panel->CreateChild(name);
    n->AddComponent<engine::Text>()->text = textValue;
    n->AddComponent<GameTextChange>()->Special = special;
    return n->GetComponent<engine::Text>();
  };
  engine::Text* fixed = label("fixed", "未完成", false);
  // Starts empty, like a label with no text in its template. Its source is what gets written after
  // the first frame.
  engine::Text* written = label("written", "", true);
  Frames(1);
  written->text = "关闭";  // its window fills it after the first frame

  SetUi* set = Open<SetUi>("Prefab/Ui/SetUi");
  // A second open window, to show that the switch reaches beyond the window that made it.
  MailWindow* mail = Open<MailWindow>("Prefab/Ui/MailWindow");
  struct Step {
    int language;
    const char* fixed;
    const char* written;
    const char* mailTitle;
  };
  // The Special label goes straight from English to traditional Chinese and back to its own text: it is
  // rendered from what its window wrote, not from what this component last showed.
  for (const Step& s : {Step{2, "Not finished", "Close", "Mail"}, Step{1, "未完成", "關閉", "郵件"},
                        Step{2, "Not finished", "Close", "Mail"}, Step{0, "未完成", "关闭", "邮件"}}) {
    SCOPED_TRACE(s.language);
    // Each step differs from the language before it (0, then 2, 1, 2, 0), so each is a real
    // change. The texts are compared with no frame in between: the labels must be rendered within
    // this call.
    set->OnDropDownChange(s.language);
    EXPECT_EQ(fixed->text, s.fixed);
    EXPECT_EQ(written->text, s.written);
    EXPECT_EQ(TextAt(mail->GetNode(), "root/title"), s.mailTitle);
  }
  // A new text from its window is the Special label's new source.
  written->text = "设置";
  // The steps ended on 0, so this is a change again. The label must now translate "设置" and forget
  // the "关闭" it held before.
  set->OnDropDownChange(2);
  EXPECT_EQ(written->text, "Settings");

  // A label made after the switch renders the stored language in its own first frame, and a switch that
  // reaches a label before its first frame does not lose its key.
  set->OnDropDownChange(2);
  // The language is already English, so no switch will reach this label; it has to read the stored
  // language by itself.
  engine::Text* late = label("late", "关闭", false);
  Frames(1);
  EXPECT_EQ(late->text, "Close");
  engine::Text* early = label("early", "关闭", false);
  // This switch arrives before the label has had a frame. The two checks that follow show that
  // "关闭" is still its key, first in traditional and then in simplified Chinese.
  set->OnDropDownChange(1);
  Frames(1);
  EXPECT_EQ(early->text, "關閉");
  set->OnDropDownChange(0);
  EXPECT_EQ(early->text, "关闭");
  EXPECT_EQ(late->text, "关闭");

  // A copy of a label rendered in English (a window lifting a widget onto a cover) keeps the key, so it
  // does not translate the English text again (which would drop its spaces).
  set->OnDropDownChange(2);
  // A text whose English form has a space, so translating it twice would show.
  engine::Text* tab = label("tab", "记忆挑战", false);
  Frames(1);
  // The copy below must be made from the English state; otherwise it would prove nothing.
  ASSERT_EQ(tab->text, "Memory Challenge");
  // Writes the live node out as a template and builds a new node from it, so only what the
  // template carries reaches the copy.
  engine::Node* copy = engine::Templates::InstantiateValue(
      engine::ResourceStore::Instance(), engine::TemplateWriter::Write(*tab->GetNode()), panel, "label copy");
  Frames(1);
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "Memory Challenge");
  set->OnDropDownChange(1);
  // English text cannot serve as the key here, so the right result shows that the copy kept the
  // Chinese one.
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "記憶挑戰");
}

TEST_F(SettingsWindows, ALanguageImageSwapsItsSpriteAndTakesItsSize) {
  GameLocalSave::SetLanguage(Key::GameLanguage, 0);
  engine::Node* n = uiRoot->CreateChild("badge");
  auto* image = n->AddComponent<engine::Image>();
  image->sprite = "Atlas/commonAtlas/box0";
  // The image's own sprite belongs to language 0 and Other to language 2. The two need different
  // sizes for the size checks to mean anything.
  n->AddComponent<GameTextChangeImg>()->Other = "Atlas/commonAtlas/gem";
  Frames(1);
  const auto atlas = engine::ResourceStore::Instance().LoadJson("Atlas/commonAtlas");
  // Reads the expected size from the atlas data, where entries 2 and 3 of a sprite's rect are its
  // width and height, so a repacked atlas does not break the test.
  auto sizeOf = [&](const char* sprite) {
    const auto& r = atlas->value.at("sprites").at(sprite).at("rect");
    return engine::Vec2(r.at(2).get<float>(), r.at(3).get<float>());
  };
  // The size is taken over in the first frame already, before there was a switch.
  EXPECT_EQ(engine::RectTransform::Of(*n).sizeDelta, sizeOf("box0"));

  SetUi* set = Open<SetUi>("Prefab/Ui/SetUi");
  set->OnDropDownChange(2);
  EXPECT_EQ(image->sprite, "Atlas/commonAtlas/gem");
  EXPECT_EQ(engine::RectTransform::Of(*n).sizeDelta, sizeOf("gem"));
  set->OnDropDownChange(0);
  EXPECT_EQ(image->sprite, "Atlas/commonAtlas/box0");
  EXPECT_EQ(engine::RectTransform::Of(*n).sizeDelta, sizeOf("box0"));
}

// ---- GamingSetWindow

TEST_F(SettingsWindows, ReplayWithoutEnoughStrengthOffersStrengthAndLeavesTheRoundAlone) {
  GameLocalSave::SetLanguage(Key::GameLanguage, 0);
  // One short of the 10 that a replay costs.
  SetStrength(9);
  GamingSetWindow* w = Open<GamingSetWindow>("Prefab/Ui/GamingSetWindow");
  AnswerConfirmation(w, "replayBtn", true);

  EXPECT_EQ(GameMineModel::Ins().Strength, 9);
  EXPECT_EQ(GameLocalSave::GetStrength(), 9);
  EXPECT_TRUE(PostedAmong(roundMessages).empty());
  EXPECT_TRUE(IsOpen(w)) << "the settings stay open";
  EXPECT_EQ(EventCount("Replay T"), 0);
  // No ComingSoon is found for this path, and the next check finds a real StrengthWindow.
  EXPECT_EQ(ComingSoon::Find(GamingSetWindow::StrengthWindowPath), nullptr);
  // Searches the whole tree under the UI root, whereas OpenWindows looks only at its direct
  // children.
  EXPECT_FALSE(uiRoot->GetComponentsInChildren<StrengthWindow>().empty()) << "the strength window opens";
  EXPECT_EQ(TipTexts(), (std::vector<std::string>{"体力不足"}));
}

TEST_F(SettingsWindows, ReplayForStrengthRestartsTheRoundAndReportsTheFirstReplayOnce) {
  // Two passes separate the two events: "Replay T" grows with each replay (1, then 2), while
  // "Replay P" stays at 1.
  for (int replay = 1; replay <= 2; ++replay) {
    SCOPED_TRACE(replay);
    // Cleared so that each pass compares only its own messages. The analytics file is not cleared,
    // which is why the event counts run on.
    posted.clear();
    SetStrength(10);
    GamingSetWindow* w = Open<GamingSetWindow>("Prefab/Ui/GamingSetWindow");

    // Cancelling comes first, on the same window, so the confirmed replay also shows that a
    // refused question leaves the button working.
    AnswerConfirmation(w, "replayBtn", false);
    EXPECT_EQ(GameMineModel::Ins().Strength, 10) << "cancelled";
    EXPECT_TRUE(IsOpen(w));

    AnswerConfirmation(w, "replayBtn", true);
    EXPECT_EQ(GameMineModel::Ins().Strength, 0);
    EXPECT_EQ(GameLocalSave::GetStrength(), 0);
    EXPECT_FALSE(IsOpen(w));
    // The order counts: the replay is announced before the level begins. Neither OnClearMap nor
    // OnBackToMainUi may appear, as those belong to leaving.
    EXPECT_EQ(PostedAmong(roundMessages), (std::vector<std::string>{"OnGameReadyReplay 1", "OnBeginLevel"}));
    EXPECT_EQ(EventCount("Replay T"), replay);
    EXPECT_EQ(EventCount("Replay P"), 1);
  }
}

TEST_F(SettingsWindows, LeavingTheRoundStopsEveryRunnerAndKeepsTheSpentStrength) {
  SetStrength(10);
  // Takes the 10 down to 0. The checks at the end expect 0 in the model and in the store, so
  // leaving gives nothing back.
  GameMineModel::Ins().UseHp();  // what starting the round cost
  // Both flags are raised first, so that their fall on leaving can be seen.
  GameModel::Ins().RoleControl = true;
  GameModel::Ins().AiRoleControl = true;
  GamingSetWindow* w = Open<GamingSetWindow>("Prefab/Ui/GamingSetWindow");

  AnswerConfirmation(w, "exitBtn", false);
  EXPECT_TRUE(IsOpen(w));
  EXPECT_TRUE(GameModel::Ins().RoleControl);

  AnswerConfirmation(w, "exitBtn", true);
  EXPECT_FALSE(IsOpen(w));
  EXPECT_FALSE(GameModel::Ins().RoleControl);
  EXPECT_FALSE(GameModel::Ins().AiRoleControl);
  // The map is cleared before the main menu is asked for.
  EXPECT_EQ(PostedAmong(roundMessages), (std::vector<std::string>{"OnClearMap", "OnBackToMainUi"}));
  EXPECT_EQ(GameMineModel::Ins().Strength, 0);
  EXPECT_EQ(GameLocalSave::GetStrength(), 0);
  EXPECT_EQ(EventCount("Quite T"), 1);
  EXPECT_EQ(EventCount("Quite P"), 1);
}

// Asks the replay question, ends the round while it is open, and only then answers OK.
// AnswerConfirmation cannot be used, because the end of the round has to fall between question and
// answer.
TEST_F(SettingsWindows, TheRoundEndingClosesTheSettingsAndVoidsAnOpenQuestion) {
  for (const std::string_view end : {MSG::OnGameWin, MSG::OnMainRoleFail}) {
    SCOPED_TRACE(std::string(end));
    posted.clear();
    // Enough for a replay, so a refusal for lack of strength cannot be what keeps the value at 10.
    SetStrength(10);
    GamingSetWindow* w = Open<GamingSetWindow>("Prefab/Ui/GamingSetWindow");
    TapNode(w->GetNode(), "back/Image/replayBtn");
    std::vector<CommonWindow*> dialogs = OpenWindows<CommonWindow>();
    ASSERT_EQ(dialogs.size(), 1u);
    Frames(6);

    MsgManager::Ins().ExecuteMsg(end);
    EXPECT_FALSE(IsOpen(w));
    // The question hangs under the UI root, not under the settings, and no frame has run since the
    // message, so its button can still be tapped. The answer must then spend nothing and post
    // nothing.
    TapNode(dialogs[0]->GetNode(), "mask/background/okBtn");
    Frames(6);
    EXPECT_EQ(GameMineModel::Ins().Strength, 10) << "a replay confirmed after the round ended";
    EXPECT_EQ(PostedAmong({MSG::OnGameReadyReplay.data(), MSG::OnBeginLevel.data()}),
              std::vector<std::string>{});
  }
}

TEST_F(SettingsWindows, ResumeClosesTheInRoundSettingsAndTheRoundGoesOn) {
  GameModel::Ins().RoleControl = true;
  GamingSetWindow* w = Open<GamingSetWindow>("Prefab/Ui/GamingSetWindow");
  // Closing needs no confirmation, unlike replay and exit, and the window counts as closed at
  // once, without a frame.
  TapNode(w->GetNode(), "back/Image/closeBtn");
  EXPECT_FALSE(IsOpen(w));
  EXPECT_TRUE(GameModel::Ins().RoleControl);
  EXPECT_TRUE(PostedAmong(roundMessages).empty());
}

// ---- friends and mail

TEST_F(SettingsWindows, TheFriendsWindowSwitchesPagesAndClosesWhenTheMenuChanges) {
  // The name is stored before the window opens, which shows it as the player's id.
  GameLocalSave::SetRegisterAndLogin(Key::RoleName, "Mine2031");
  FirendWindow* w = Open<FirendWindow>("Prefab/Ui/FirendWindow");
  engine::Node* root = w->GetNode()->Find("root");
  EXPECT_NEAR(root->GetTransform().LocalPosition().x, 0.0f, 0.01f);
  EXPECT_TRUE(root->Find("friendList")->ActiveSelf());
  EXPECT_FALSE(root->Find("add")->ActiveSelf());
  EXPECT_EQ(TextAt(root, "friendList/myId/val"), "Mine2031");

  TapNode(root, "friendList/background/addBtn");
  EXPECT_FALSE(root->Find("friendList")->ActiveSelf());
  EXPECT_TRUE(root->Find("add")->ActiveSelf());
  TapNode(root, "add/background/listBtn");
  EXPECT_TRUE(root->Find("friendList")->ActiveSelf());
  EXPECT_FALSE(root->Find("add")->ActiveSelf());

  // No close button is tapped here: the message alone has to close the window.
  MsgManager::Ins().ExecuteMsg(MSG::OnMenuChanged);
  EXPECT_FALSE(IsOpen(w));
}

TEST_F(SettingsWindows, EachMailPageShowsExactlyWhileItsTabIsOn) {
  MailWindow* w = Open<MailWindow>("Prefab/Ui/MailWindow");
  engine::Node* root = w->GetNode()->Find("root");
  EXPECT_TRUE(root->Find("sysDisplay")->ActiveSelf());
  EXPECT_FALSE(root->Find("friDisplay")->ActiveSelf());
  TapNode(root, "tabs/friends");
  // The pages are given one frame to follow the tab before they are checked.
  Frames(1);
  EXPECT_FALSE(root->Find("sysDisplay")->ActiveSelf());
  EXPECT_TRUE(root->Find("friDisplay")->ActiveSelf());
  TapNode(root, "close");
  EXPECT_FALSE(IsOpen(w));
}

}  // namespace
