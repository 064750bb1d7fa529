// The main menu and its tab bar on a bare UI root: profile display, guidance, the tab bar's life and tabs,
// the foster unlock, the strength timer and the daily share reward.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameHooks.h"
#include "game/core/Utils.h"
#include "game/core/ViewBase.h"
#include "game/profile/GameTimeStamp.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/profile/WatchAdActivityConfig.h"
#include "game/services/SocialSdk.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameUiMenu.h"

namespace {

// The tests set the profile first and then open the menu, because its first frames already read
// it: fristOpen decides whether a tab bar appears, fristFost and the level whether the foster
// unlock is forced. The tab bar is a separate child of the UI root, beside the menu. Tab changes
// and closings are announced as messages, which the fixture counts in posted. Tests that care
// about the very first frame load the menu themselves instead of calling Open.
class MainMenu : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    // The service state is shared by the whole process, so it is reset before and after each test;
    // the sharing tests choose for themselves whether to initialise it.
    SocialSdk::Reset();
  }
  void TearDown() override {
    SocialSdk::Reset();
    MainMenuFixture::TearDown();
  }

  GameMainUi* Open() {
    GameMainUi* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, uiRoot);
    EXPECT_NE(menu, nullptr);
    Frames(2);  // the menu's first frame, then the tab bar's
    return menu;
  }
  // Passing true also finds a bar that is switched off, as it is during the forced unlock. The
  // result is null when the menu made no bar.
  GameUiMenu* TabBar() const { return uiRoot->GetComponentInChildren<GameUiMenu>(true); }
  static std::string TextAt(engine::Node* under, const char* path) {
    engine::Node* n = under->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<engine::Text>()->GetText() : "";
  }
  // Tabs are named by number: 1 is the shop, 3 home, 4 foster and 5 the one still in work.
  static engine::Node* Tab(GameUiMenu* bar, const char* name) { return bar->Manager->Find(name); }
  static float Width(engine::Node* n) { return engine::RectTransform::Of(*n).Rect().width; }
};

TEST_F(MainMenu, ShowsTheProfileAndRefreshesItOnTheProfileMessages) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.Coin = 1234;
  mine.Gem = 56;
  mine.Strength = 37;
  mine.CurrentLv = 4;
  mine.CurrentExp = 175;
  mine.LevelNeedExp = 700;
  GameLocalSave::SetString(GameLocalSave::Key::RoleName, "Mira");
  GameMainUi* menu = Open();
  engine::Node* w = menu->GetNode();
  EXPECT_EQ(TextAt(w, "back/coinCount/val"), "1234");
  EXPECT_EQ(TextAt(w, "back/gemCount/val"), "56");
  EXPECT_EQ(TextAt(w, "back/strength/val"), "37/100");
  EXPECT_EQ(TextAt(w, "back/exp/head/val"), "4");
  EXPECT_EQ(TextAt(w, "back/exp/head/Text"), "等级");
  EXPECT_EQ(TextAt(w, "back/exp/current"), "175");
  EXPECT_EQ(TextAt(w, "back/exp/total"), "700");
  EXPECT_EQ(TextAt(w, "back/name/val"), "Mira");
  EXPECT_EQ(TextAt(w, "back/FreeSkinBt/Text"), "免费皮肤");
  EXPECT_FLOAT_EQ(w->Find("back/exp/Image")->GetComponent<engine::Image>()->FillAmount(), 0.25f);

  // Through the model, as a round's rewards or a purchase would change them.
  mine.AddCoin(6);
  mine.AddGem(4);
  // UseHp takes 10 points, 37 to 27. No frame runs before the checks, so the labels have to change
  // while the model's calls run.
  mine.UseHp();
  EXPECT_EQ(TextAt(w, "back/coinCount/val"), "1240");
  EXPECT_EQ(TextAt(w, "back/gemCount/val"), "60");
  EXPECT_EQ(TextAt(w, "back/strength/val"), "27/100");
  // 175 + 600 = 775 passes the 700 needed: level 5 begins with the 75 left over and needs 900.
  mine.TryAddExp(600);
  EXPECT_EQ(TextAt(w, "back/exp/head/val"), "5");
  EXPECT_EQ(TextAt(w, "back/exp/current"), "75");
  EXPECT_EQ(TextAt(w, "back/exp/total"), "900");
}

TEST_F(MainMenu, LabelsFollowTheLanguageWhicheverItIsWhenTheMenuOpens) {
  // The last two labels sit in the tab bar, which exists only when fristOpen is 1.
  GameMineModel::Ins().fristOpen = 1;
  struct Label {
    const char* path;  // under the UI root
    const char* zh;
    const char* en;
  };
  // Tab 3 is read through its Open child and tab 4 through Close, because home is selected when
  // the menu opens and foster is not.
  const Label labels[] = {
      {"GameMainUi/back/startBtn/Text", "开始游戏", "Start"},
      {"GameMainUi/back/exp/head/Text", "等级", "Level"},
      {"GameMainUi/back/FreeSkinBt/Text", "免费皮肤", "Free skins"},
      {"GameMainUi/back/setBtn/Text", "设置", "Settings"},
      {"GameMainUi/back/roleTitle", "菜鸟", "Rookie"},
      {"GameUiMenu/manager/3/Open/Text", "主页", "Home"},
      {"GameUiMenu/manager/4/Close/Text", "培养", "Training"},
  };
  auto expectAll = [&](bool english) {
    for (const Label& l : labels) EXPECT_EQ(TextAt(uiRoot, l.path), english ? l.en : l.zh) << l.path;
  };
  // The language is stored before the message goes out, since the message carries no language and
  // the listeners have to read the saved one.
  auto choose = [](int language) {
    GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, language);
    MsgManager::Ins().ExecuteMsg(MSG::OnChangeLanguage);
  };
  for (int opening : {GameLanguageModel::SimplifiedChinese, GameLanguageModel::English}) {
    SCOPED_TRACE(opening);
    GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, opening);
    Open();
    expectAll(opening == GameLanguageModel::English);
    choose(GameLanguageModel::English);
    expectAll(true);
    choose(GameLanguageModel::SimplifiedChinese);
    expectAll(false);
    ClearRoot();
  }
}

TEST_F(MainMenu, GuidanceMaskAndTabBarFollowTheFirstLevelStart) {
  for (int fristOpen : {0, 1}) {
    SCOPED_TRACE(fristOpen);
    GameMineModel::Ins().fristOpen = fristOpen;
    GameMainUi* menu = Open();
    engine::Node* w = menu->GetNode();
    // Before the first level start the mask and the hint at the start button are shown and there
    // is no tab bar; afterwards it is the other way round.
    EXPECT_EQ(w->Find("back/Mask")->ActiveSelf(), fristOpen == 0);
    EXPECT_EQ(w->Find("back/startBtn/Tipe")->ActiveSelf(), fristOpen == 0);
    GameUiMenu* bar = TabBar();
    ASSERT_EQ(bar != nullptr, fristOpen == 1);
    if (bar) {
      EXPECT_EQ(menu->UiMenu.Get(), bar);
      EXPECT_TRUE(bar->GetNode()->ActiveInHierarchy());
      EXPECT_EQ(bar->CurrentIndex(), "3");
      EXPECT_EQ(bar->Toggles.size(), 5u);
    }
    ClearRoot();
  }
}

TEST_F(MainMenu, ClosingTheMenuTakesTheTabBarWithItAndBackLeavesBothAlone) {
  GameMineModel::Ins().fristOpen = 1;
  GameMainUi* menu = Open();
  engine::Handle<engine::Node> menuNode = menu->GetNode();
  // The bar is not a child of the menu, so it does not go with the menu's node by itself. Handles
  // are used because both are checked after their destruction.
  engine::Handle<engine::Node> barNode = TabBar()->GetNode();
  EXPECT_NE(ViewBase::BackTopmost(uiRoot), nullptr);
  Frames(1);
  EXPECT_TRUE(menuNode && barNode);
  MsgManager::Ins().ExecuteMsg(MSG::OnCloseMainUi);
  Frames(1);
  EXPECT_TRUE(menuNode.IsGone());
  EXPECT_TRUE(barNode.IsGone());
  EXPECT_EQ(Posted(MSG::OnCloseMenu), 1);
}

TEST_F(MainMenu, FosterTabIsGreyAndLockedBelowLevelThree) {
  struct Case {
    int level;
    bool locked;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{7, false}}) {
    SCOPED_TRACE(c.level);
    GameMineModel& mine = GameMineModel::Ins();
    mine.fristOpen = 1;
    mine.fristFost = 1;  // no forced unlock here
    mine.CurrentLv = c.level;
    Open();
    GameUiMenu* bar = TabBar();
    engine::Node* foster = Tab(bar, "4");
    const engine::Color bg = foster->Find("Background")->GetComponent<engine::Image>()->color;
    const engine::Color icon = foster->Find("Close/Image")->GetComponent<engine::Image>()->color;
    // Grey counts as all three channels below one half; the locked background is 103 / 255, about
    // 0.404.
    EXPECT_EQ(bg.r < 0.5f && bg.g < 0.5f && bg.b < 0.5f, c.locked);
    EXPECT_EQ(icon.r < 0.5f && icon.g < 0.5f && icon.b < 0.5f, c.locked);
    if (c.locked) {
      EXPECT_NEAR(bg.r, 103.0f / 255.0f, 1e-4f);
    }
    // While locked, the toggle takes no input and a button lies over it to receive the tap and
    // show the tip. The two must change together, or a locked tab would stay silent or an open one
    // would still explain itself.
    EXPECT_EQ(bar->toggle4->IsInteractable(), !c.locked);
    EXPECT_EQ(bar->foserOpenButton->GetNode()->ActiveSelf(), c.locked);

    // A finger on the foster tab: the cover explains, or the tab opens.
    Tap(CentreOf(bar->Manager.Get(), "4"));
    if (c.locked) {
      EXPECT_FALSE(bar->toggle4->IsOn());
      EXPECT_EQ(bar->CurrentIndex(), "3");
      EXPECT_EQ(Tips(), std::vector<std::string>{"等级 3 解锁"});
    } else {
      EXPECT_TRUE(bar->toggle4->IsOn());
      EXPECT_EQ(bar->CurrentIndex(), "4");
    }
    ClearRoot();
  }
}

TEST_F(MainMenu, ForcedFosterUnlockSelectsTheFosterTabFromLevelThreeUntilTheFirstUpgrade) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentLv = 3;
  mine.fristFost = 0;
  mine.fristOpen = 1;
  Open();
  // The unlock selects a tab in the bar, which has only just started when Open returns, so it gets
  // two more frames.
  Frames(2);
  GameUiMenu* bar = TabBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->toggle4->IsOn());
  EXPECT_EQ(bar->CurrentIndex(), "4");
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 1);
  // The unlock tip and the foster window; the tabs wait for the first upgrade, which hands them back.
  EXPECT_EQ(Tips(), std::vector<std::string>{"培养功能已解锁"});
  EXPECT_NE(uiRoot->Find("FosterWindow"), nullptr);
  EXPECT_FALSE(bar->GetNode()->ActiveSelf());
  MsgManager::Ins().ExecuteMsg(MSG::OnOpenGameUiMun);
  EXPECT_TRUE(bar->GetNode()->ActiveSelf());
  ClearRoot();

  // Without a tab bar (no level started from the map yet) the unlock must not fall over.
  mine.fristOpen = 0;
  // The first half has already counted one OnMenuChanged; cleared so that the zero expected below
  // speaks for this menu alone.
  posted.clear();
  GameMainUi* menu = Open();
  Frames(3);
  EXPECT_EQ(menu->UiMenu.Get(), nullptr);
  EXPECT_EQ(TabBar(), nullptr);
  EXPECT_EQ(Tips(), (std::vector<std::string>{"培养功能已解锁"}));
  EXPECT_NE(uiRoot->Find("FosterWindow"), nullptr) << "the window opens by itself";
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 0);
}

TEST_F(MainMenu, ToForsterOnAFreshMenuSelectsTheFosterTabOnceTheTabBarIsUp) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentLv = 6;
  // fristFost at 1 rules out the forced unlock, so only the ToForster call can select the tab.
  mine.fristFost = 1;
  mine.fristOpen = 1;
  // As the result window does it: right after creating the menu, before any of its hooks ran.
  GameMainUi* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, uiRoot);
  // No tab bar exists yet; the request has to be kept until one is up, here within four frames.
  menu->ToForster();
  Frames(4);
  GameUiMenu* bar = TabBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->toggle4->IsOn());
  EXPECT_EQ(bar->CurrentIndex(), "4");
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 1);
  // No unlock tip; the foster window opens and the tabs stay.
  EXPECT_TRUE(Tips().empty());
  EXPECT_NE(uiRoot->Find("FosterWindow"), nullptr);
  EXPECT_TRUE(bar->GetNode()->ActiveSelf());
}

TEST_F(MainMenu, TheResultWindowsUpgradeCallOpensAFreshMenuOnTheFosterTab) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentLv = 6;
  mine.fristFost = 1;
  mine.fristOpen = 1;
  ASSERT_TRUE(GameHooks::Ins().OpenFoster) << "installed with the menu components";
  GameHooks::Ins().OpenFoster(uiRoot);
  Frames(4);
  ASSERT_NE(uiRoot->GetComponentInChildren<GameMainUi>(), nullptr);
  GameUiMenu* bar = TabBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->CurrentIndex(), "4");
  EXPECT_NE(uiRoot->Find("FosterWindow"), nullptr);
}

TEST_F(MainMenu, TabsSwitchWidthsAndLooksAndAnnounceTheChange) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.fristOpen = 1;
  mine.fristFost = 1;
  mine.CurrentLv = 5;
  Open();
  GameUiMenu* bar = TabBar();
  // Exactly one tab is wide and shows its Open child; the other four are narrow and show Close.
  // With tab 1 selected, tab 2 starts 280 to the right of tab 1's left edge, tab 3 another 255
  // further.
  auto expectSelected = [&](const char* selected) {
    for (const char* name : {"1", "2", "3", "4", "5"}) {
      SCOPED_TRACE(name);
      engine::Node* tab = Tab(bar, name);
      const bool on = std::string(name) == selected;
      EXPECT_FLOAT_EQ(Width(tab), on ? 280.0f : 255.0f);
      EXPECT_EQ(tab->Find("Open")->ActiveSelf(), on);
      EXPECT_EQ(tab->Find("Close")->ActiveSelf(), !on);
    }
    // The row is laid out again: the tabs touch, left to right.
    for (const char* pair : {"12", "23", "34", "45"}) {
      // A pair such as 23 names two neighbours: the right edge of tab 2 must meet the left edge of
      // tab 3. Rects in the parent are compared, as only they share one origin.
      const engine::UiRect a =
          engine::RectTransform::Of(*Tab(bar, std::string(1, pair[0]).c_str())).RectInParent();
      const engine::UiRect b =
          engine::RectTransform::Of(*Tab(bar, std::string(1, pair[1]).c_str())).RectInParent();
      EXPECT_NEAR(a.x + a.width, b.x, 0.01f) << pair;
    }
  };
  expectSelected("3");

  Tap(CentreOf(bar->Manager.Get(), "1"));
  expectSelected("1");
  EXPECT_EQ(bar->CurrentIndex(), "1");
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 1);
  EXPECT_NE(uiRoot->Find("StoreWindow"), nullptr);

  // The selected tab again: nothing at all.
  Tab(bar, "1")->GetComponent<engine::Toggle>()->SetIsOn(true);
  // The toggle was switched on directly, now the finger does the same; neither may announce a
  // second change.
  Tap(CentreOf(bar->Manager.Get(), "1"));
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 1);
  EXPECT_TRUE(Tips().empty());
  expectSelected("1");

  // Home opens nothing: the change alone closes the open tab window.
  Tap(CentreOf(bar->Manager.Get(), "3"));
  Frames(1);
  expectSelected("3");
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 2);
  EXPECT_EQ(uiRoot->Find("StoreWindow"), nullptr);

  // The tab still in work only explains itself.
  Tap(CentreOf(bar->Manager.Get(), "5"));
  expectSelected("3");
  EXPECT_EQ(Tips().back(), "功能开发中");
  EXPECT_EQ(Posted(MSG::OnMenuChanged), 2);
}

TEST_F(MainMenu, StrengthTimerStartsFromTheSavedRecoveryDate) {
  struct Case {
    const char* what;
    bool saved;
    double secondsAgo;
    float total;  // expected _totalSecond
  };
  // The interval is 60 s. Ten seconds ago leaves 60 - 10 = 50; once an interval has passed the
  // values follow 120 - elapsed, so 70 gives 50 and 130 gives -10. A negative rest makes the first
  // check due at once. A date in the future counts like none and starts a full interval.
  const Case cases[] = {
      {"nothing saved", false, 0, 60.0f},
      {"10 s ago", true, 10, 50.0f},
      {"70 s ago", true, 70, 50.0f},
      {"more than two intervals ago", true, 130, -10.0f},
      {"in the future (clock set back)", true, -30, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameLocalSave::SetString(GameLocalSave::Key::StrengthRecoverTime, "");
    if (c.saved)
      GameLocalSave::SetTime(GameLocalSave::Key::StrengthRecoverTime,
                             engine::DateTime::FromUnixMillis(
                                 clock->NowUnixMillis() - static_cast<int64_t>(c.secondsAgo * 1000), 0));
    GameMainUi* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, uiRoot);
    // A frame of zero length runs the start of the menu without taking time off the counter; Open
    // would let time pass.
    Frames(1, 0.0f);
    EXPECT_NEAR(menu->TotalSecond(), c.total, 0.01f);
    ClearRoot();
  }
}

TEST_F(MainMenu, StrengthComesBackWhileTheMenuIsOpen) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.Strength = 50;
  GameLocalSave::SaveStrength(50);
  // Two intervals and ten seconds ago: two points are due, the first check comes at once.
  GameLocalSave::SetTime(GameLocalSave::Key::StrengthRecoverTime,
                         engine::DateTime::FromUnixMillis(kStart - 130000, 0));
  GameMainUi* menu = Utils::LoadView<GameMainUi>(GameMainUi::Path, uiRoot);
  Play(0.5f);
  EXPECT_EQ(mine.Strength, 52);
  EXPECT_EQ(menu->GetNode()->Find("back/strength/val")->GetComponent<engine::Text>()->GetText(), "52/100");
  // The check starts a whole new interval; the ten seconds beyond the two intervals are not
  // credited. Otherwise the third point would come about 50 s later, inside the 58 s played below.
  EXPECT_GT(menu->TimeLeft(), 59.0f);
  // The next point after one more interval, not before.
  Play(58.0f);
  EXPECT_EQ(mine.Strength, 52);
  // 0.5 + 58 = 58.5 s were short of the interval, 60.5 s are past it.
  Play(2.0f);
  EXPECT_EQ(mine.Strength, 53);
  EXPECT_EQ(menu->GetNode()->Find("back/strength/val")->GetComponent<engine::Text>()->GetText(), "53/100");
}

TEST_F(MainMenu, ShareRewardIsPaidOncePerCalendarDay) {
  SocialSdk::Initialise();
  GameMainUi* menu = Open();
  struct Step {
    const char* what;
    int64_t at;  // wall clock, UTC
    SocialSdk::ShareOutcome outcome;
    int gems;  // gems after the share
    const char* tip;
  };
  constexpr int64_t hour = 3600000;
  // The clock starts at 10:00 UTC on 31 December, so +15 h is 01:00 on 1 January and +2 h is noon
  // on the 31st again. A cancelled or failed share leaves the day's reward open, which the next
  // success still gets. Going back to an earlier day pays nothing. The gems are a running total,
  // growing by 50 per paid share.
  const Step steps[] = {
      {"first share ever (31 Dec)", kStart, SocialSdk::ShareOutcome::Success, 50, "分享成功,获得50钻石"},
      {"same day, later", kStart + 8 * hour, SocialSdk::ShareOutcome::Success, 50, "分享成功"},
      {"cancelled on the next day", kStart + 15 * hour, SocialSdk::ShareOutcome::Cancelled, 50, "取消分享"},
      {"failed on the next day", kStart + 15 * hour, SocialSdk::ShareOutcome::Error, 50,
       "网络可能不正常,请稍后再试"},
      {"1 January", kStart + 15 * hour, SocialSdk::ShareOutcome::Success, 100, "分享成功,获得50钻石"},
      {"1 January again", kStart + 20 * hour, SocialSdk::ShareOutcome::Success, 100, "分享成功"},
      {"clock set back to 31 December", kStart + 2 * hour, SocialSdk::ShareOutcome::Success, 100, "分享成功"},
      {"a week later", kStart + 7 * 24 * hour, SocialSdk::ShareOutcome::Success, 150, "分享成功,获得50钻石"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock->Set(s.at);
    SocialSdk::SetShareOutcome(s.outcome);
    // Tips from earlier steps are still open, so a step must add exactly one and its text is the
    // last.
    const size_t before = Tips().size();
    menu->SocialShare();
    EXPECT_EQ(GameMineModel::Ins().Gem, s.gems);
    const std::vector<std::string> tips = Tips();
    ASSERT_EQ(tips.size(), before + 1);
    EXPECT_EQ(tips.back(), s.tip);
  }
  EXPECT_TRUE(GameLocalSave::HasMsgKey("Share P"));
}

TEST_F(MainMenu, ShareDoesNothingBeforeTheSocialServiceIsUp) {
  GameMainUi* menu = Open();
  menu->SocialShare();
  EXPECT_EQ(GameMineModel::Ins().Gem, 0);
  EXPECT_TRUE(Tips().empty());
}

TEST_F(MainMenu, SideButtonsOpenTheirWindowsOrExplain) {
  GameMineModel::Ins().fristOpen = 1;
  GameMineModel::Ins().SevenDayActivityConfig = SevenDayActivityConfig::ParseConfig();
  GameMineModel::Ins().WatchAdActivityConfigs = WatchAdActivityConfig::ParseConfig();
  GameMainUi* menu = Open();
  Tap(CentreOf(menu->GetNode(), "back/mailBtn"));
  ASSERT_FALSE(Tips().empty());
  EXPECT_EQ(Tips().back(), "敬请期待");
  struct Case {
    const char* button;
    const char* window;
  };
  const Case cases[] = {
      {"back/strength/add", "StrengthWindow"},
      {"back/coinBtn", "AddCoinWindow"},
      {"back/FreeSkinBt", "PopWindos"},
      {"back/sevenDay", "GameSevenDayWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The mail tip may still be open, so the number is compared before and after the tap instead
    // of being expected to be zero.
    const size_t tips = Tips().size();
    Tap(CentreOf(menu->GetNode(), c.button));
    Frames(2);
    engine::Node* w = uiRoot->FindDeep(c.window);
    ASSERT_NE(w, nullptr) << "the button opens its window";
    EXPECT_EQ(Tips().size(), tips) << "no coming-soon tip";
    // Removed before the next tap, so that the open window cannot cover the other buttons.
    engine::Node::Destroy(w);
    Frames(1);
  }
}

TEST_F(MainMenu, WatchAdvertCountGoesUpAndIsSaved) {
  GameMainUi* menu = Open();
  GameMineModel::Ins().GameAdWatchCount = 4;
  // uplevel adds one watched advert, 4 to 5, in the model and in the save, and announces it once.
  menu->uplevel();
  EXPECT_EQ(GameMineModel::Ins().GameAdWatchCount, 5);
  EXPECT_EQ(GameLocalSave::GetInt(GameLocalSave::Key::GameWatchAdCount, -1), 5);
  EXPECT_EQ(Posted(MSG::OnPopUpdateIcon), 1);
}

}  // namespace
