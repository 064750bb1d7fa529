// Toggle groups, sliders, dropdowns and input fields: their values and the events they send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Exercises toggles, sliders, dropdowns and input fields by setting values in code and by touching
// the screen, then checks the value, what is shown and what the listeners heard. Tap presses and
// releases finger 0 in two successive frames, so the widget sees a complete press. Touches need an
// EventSystem in the scene; this fixture adds none, so the toggle fixture and the tests that touch
// the screen add it themselves. Listeners append to lists, which makes both the order and the
// absence of events testable.
class Widgets : public uitest::UiScene {
 protected:
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  void Tap(Vec2 p) {
    Input::InjectTouchDown(0, p);
    Frame();
    Input::InjectTouchUp(0, p);
    Frame();
  }
};

class Toggles : public Widgets {
 protected:
  // Tabs sit at x = -300, 0 and 300 and are 200 wide, so they do not overlap. A toggle's listener
  // is added after SetGroup, which keeps its own joining out of the log. No frame runs here, so
  // the group has not yet picked a toggle.
  void SetUp() override {
    Widgets::SetUp();
    scene.GetOrAddSystem<EventSystem>();
    group = Box("tabs", nullptr, {0, 0}, {900, 100})->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Image* face = Panel("tab" + std::to_string(i), group->GetNode(), {-300.0f + 300.0f * i, 0}, {200, 100});
      Image* check = Panel("check", face->GetNode(), {0, 0}, {50, 50});
      Toggle* t = face->GetNode()->AddComponent<Toggle>();
      t->graphic = check;
      t->SetGroup(group);
      t->onValueChanged.AddListener(
          [this, i](bool on) { log.push_back("tab" + std::to_string(i) + (on ? "+" : "-")); });
      tabs.push_back(t);
    }
  }
  Vec2 Centre(int i) { return Rt(tabs[static_cast<size_t>(i)]->GetNode()).ScreenRect().Center(); }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> tabs;
  std::vector<std::string> log;
};

TEST_F(Toggles, GroupWithoutSwitchOffStartsWithTheFirstOn) {
  Frame();  // the group's first-frame hook
  EXPECT_TRUE(tabs[0]->IsOn());
  EXPECT_FALSE(tabs[1]->IsOn());
  EXPECT_EQ(log, (std::vector<std::string>{"tab0+"}));
  // The check mark is drawn only while on.
  const UiDrawList list = UiDrawList::Build(scene);
  // Returns -1 when the graphic has no item at all, so the 0 expected below means present but
  // fully transparent.
  auto drawnAlpha = [&](const Graphic* g) {
    for (const UiDrawItem& item : list.Items())
      if (item.graphic == g) return item.color.a;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(drawnAlpha(tabs[0]->graphic.Get()), 1.0f);
  EXPECT_FLOAT_EQ(drawnAlpha(tabs[1]->graphic.Get()), 0.0f);
}

TEST_F(Toggles, SwitchingOneOnSwitchesThePreviousOffFirst) {
  tabs[0]->SetIsOn(true);
  log.clear();
  Tap(Centre(2));
  EXPECT_TRUE(tabs[2]->IsOn());
  EXPECT_FALSE(tabs[0]->IsOn());
  EXPECT_EQ(log, (std::vector<std::string>{"tab0-", "tab2+"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));
}

TEST_F(Toggles, TheLastToggleOnStaysOnUnlessSwitchOffIsAllowed) {
  // With tab 1 on before the first frame, the group's first-frame hook finds a choice made and
  // leaves tab 0 off.
  tabs[1]->SetIsOn(true);
  log.clear();
  Tap(Centre(1));  // clicking the selected tab again
  EXPECT_TRUE(tabs[1]->IsOn());
  EXPECT_EQ(log, (std::vector<std::string>{"tab1+"}));  // re-asserted, so the tab hears it

  group->allowSwitchOff = true;
  log.clear();
  Tap(Centre(1));
  EXPECT_FALSE(tabs[1]->IsOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(log, (std::vector<std::string>{"tab1-"}));
}

TEST_F(Toggles, SilentSetsAndUngroupedToggles) {
  tabs[0]->SetIsOnWithoutNotify(true);
  // Leaving out the notice does not suspend the group rule: switching tab 1 on still switches tab
  // 0 off, silently too.
  tabs[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(tabs[0]->IsOn());  // the group still keeps one on
  tabs[2]->SetGroup(nullptr);
  tabs[2]->SetIsOn(true);
  EXPECT_TRUE(tabs[1]->IsOn());  // no longer in the group: both on
  EXPECT_EQ(group->Toggles().size(), 2u);
  // Outside a group a toggle can go off freely; the rule that one stays on belongs to the group.
  tabs[2]->SetIsOn(false);
  EXPECT_FALSE(tabs[2]->IsOn());
}

TEST_F(Toggles, ANonInteractableToggleIgnoresTaps) {
  tabs[0]->SetIsOn(true);
  tabs[2]->SetInteractable(false);
  Tap(Centre(2));
  EXPECT_FALSE(tabs[2]->IsOn());
  EXPECT_TRUE(tabs[0]->IsOn());
}

TEST_F(Toggles, DeactivatedTogglesLeaveTheGroup) {
  tabs[0]->SetIsOn(true);
  tabs[1]->GetNode()->SetActive(false);
  EXPECT_EQ(group->Toggles().size(), 2u);
  // Reactivating is enough to rejoin: the toggle remembers its group while inactive.
  tabs[1]->GetNode()->SetActive(true);
  EXPECT_EQ(group->Toggles().size(), 3u);
}

class Sliders : public Widgets {
 protected:
  // The fill area stretches over the whole slider through its anchors, and the fill has no size of
  // its own, so its width comes from the anchors the slider sets. The maximum is set before the
  // listener is added, keeping that change out of values.
  void SetUp() override {
    Widgets::SetUp();
    Node* node = Panel("Slider", nullptr, {0, 0}, {400, 40})->GetNode();
    Node* fillArea = Box("Fill Area", node, {0, 0}, {0, 0});
    Rt(fillArea).anchorMin = Vec2(0);
    Rt(fillArea).anchorMax = Vec2(1);
    fill = Panel("Fill", fillArea, {0, 0}, {0, 0});
    slider = node->AddComponent<Slider>();
    slider->fillRect = &Rt(fill->GetNode());
    slider->SetMaxValue(10);
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  Image* fill = nullptr;
  std::vector<float> values;
};

TEST_F(Sliders, ValuesAreClampedAndRoundedWithWholeNumbers) {
  struct Case {
    bool whole;
    float set, expect;
  };
  const Case cases[] = {{false, 12, 10}, {false, -3, 0},  {false, 3.4f, 3.4f},
                        {true, 3.4f, 3}, {true, 3.6f, 4}, {true, 10.4f, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "whole " << c.whole << " set " << c.set);
    slider->SetWholeNumbers(c.whole);
    // 5.5 is a starting point no case expects, even when rounded to 5 or 6, so a SetValue that did
    // nothing would be noticed.
    slider->SetValueWithoutNotify(5.5f);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expect);
  }
}

TEST_F(Sliders, ListenersHearOnlyRealChangesAndTheFillFollows) {
  slider->SetValue(2.5f);
  slider->SetValue(2.5f);
  slider->SetValue(11);
  slider->SetValue(12);  // still 10 after clamping: no event
  // 11 is stored as 10, so the event carries the clamped value and not the one passed in.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f}));
  slider->SetValue(2.5f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(Rt(fill->GetNode()).anchorMax.x, 0.25f);
  // A quarter of the 400-wide slider: 0.25 * 400 = 100.
  EXPECT_NEAR(Rt(fill->GetNode()).ScreenRect().width, 100.0f, 1e-3f);
  // A filled image shows the value through its fill amount instead.
  fill->type = Image::Type::Filled;
  slider->SetValue(7.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
  // Narrowing the range re-clamps and tells the listeners.
  slider->SetMaxValue(5);
  // 7.5 no longer fits a range ending at 5, so it drops to 5.
  EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
  EXPECT_FLOAT_EQ(values.back(), 5.0f);
}

TEST_F(Sliders, PressingAndDraggingSetTheValueFromThePointer) {
  scene.GetOrAddSystem<EventSystem>();
  slider->direction = Slider::Direction::RightToLeft;
  Node* handle = Box("Handle", slider->GetNode(), {0, 0}, {20, 40});
  slider->handleRect = &Rt(handle);
  const UiRect r = Rt(slider->GetNode()).ScreenRect();
  Input::InjectTouchDown(0, {r.x + r.width * 0.25f, r.Center().y});
  Frame();
  EXPECT_NEAR(slider->Value(), 7.5f, 1e-3f);  // right to left: a quarter from the left is 3/4
  (void)UiDrawList::Build(scene);
  EXPECT_NEAR(Rt(handle).ScreenRect().Center().x, r.x + r.width * 0.25f, 1e-3f);  // the handle sits there
  Input::InjectTouchMove(0, {r.x + r.width * 0.9f, r.Center().y});
  Frame();
  // Measured from the right, 90% from the left leaves 10%, so 0.1 * 10 = 1.
  EXPECT_NEAR(slider->Value(), 1.0f, 1e-3f);
  // The finger is off the slider, but the drag goes on and the position is held at the left end,
  // which is the maximum in this direction.
  Input::InjectTouchMove(0, {r.x - 500, r.Center().y});  // past the end
  Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST_F(Widgets, DropdownValueAndCaption) {
  Node* node = Panel("Dropdown", nullptr, {0, 0}, {300, 60})->GetNode();
  Text* caption = Box("Label", node, {0, 0}, {300, 60})->AddComponent<Text>();
  Dropdown* dd = node->AddComponent<Dropdown>();
  dd->captionText = caption;
  // captionText is set first, so adding options can show option 0 in it at once.
  dd->AddOptions({"简体中文", "English", "繁體中文"});
  std::vector<int> changes;
  dd->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(caption->text, "简体中文");
  dd->SetValue(1);
  dd->SetValue(1);
  dd->SetValue(7);  // clamped to the last option
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(caption->text, "繁體中文");
  // Repeating 1 sends nothing, and 7 arrives as index 2, the last of three.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
  dd->SetValueWithoutNotify(0);
  EXPECT_EQ(caption->text, "简体中文");
  EXPECT_EQ(changes.size(), 2u);
  dd->ClearOptions();
  EXPECT_EQ(dd->Value(), 0);
  EXPECT_EQ(caption->text, "");
}

TEST_F(Widgets, DropdownListOpensOnTapAndAPickSetsTheValue) {
  scene.GetOrAddSystem<EventSystem>();
  // Centred 200 above the middle, the dropdown has its bottom edge at y = 710, so the third option
  // is centred at 710 - 150 = 560.
  Node* node = Panel("Dropdown", nullptr, {0, 200}, {300, 60})->GetNode();
  Dropdown* dd = node->AddComponent<Dropdown>();
  dd->AddOptions({"a", "b", "c"});
  const UiRect r = Rt(node).ScreenRect();
  Tap(r.Center());
  ASSERT_TRUE(dd->IsExpanded());
  // The options hang below, one dropdown height each: the third is 2.5 heights below the bottom edge.
  Tap({r.Center().x, r.y - r.height * 2.5f});
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_FALSE(dd->IsExpanded());
  // Tapping beside an open list closes it without a change.
  Tap(r.Center());
  ASSERT_TRUE(dd->IsExpanded());
  Tap({100, 1000});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->Value(), 2);
}

TEST_F(Widgets, InputFieldLimitsCodePointsAndReportsEdits) {
  Node* node = Panel("Input", nullptr, {0, 0}, {300, 60})->GetNode();
  Text* label = Box("Text", node, {0, 0}, {300, 60})->AddComponent<Text>();
  Image* hint = Panel("Placeholder", node, {0, 0}, {300, 60});
  InputField* field = node->AddComponent<InputField>();
  field->textComponent = label;
  field->placeholder = hint;
  field->characterLimit = 3;
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  field->SetText("玩家一号");  // four code points, three allowed
  EXPECT_EQ(field->GetText(), "玩家一");
  EXPECT_EQ(label->text, "玩家一");
  EXPECT_FALSE(hint->Enabled());
  field->AppendText("x");  // not focused: typing is ignored
  EXPECT_EQ(field->GetText(), "玩家一");
  field->ActivateInputField();
  field->Backspace();
  // Backspace removed a whole code point, not a byte, leaving two; the limit of 3 now lets in a
  // and drops b.
  field->AppendText("ab");
  EXPECT_EQ(field->GetText(), "玩家a");
  field->DeactivateInputField();
  field->DeactivateInputField();  // a second end is no edit
  // SetText reports without focus, the ignored typing reports nothing, and appending ab counts as
  // one change carrying the cut text.
  EXPECT_EQ(changed, (std::vector<std::string>{"玩家一", "玩家", "玩家a"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"玩家a"}));
  field->SetText("");
  EXPECT_TRUE(hint->Enabled());
}

}  // namespace
