// Walking the UI with a pad: which button the d-pad reaches, what can be focused at all, and the pad's
// buttons driving it through a frame (south presses the focused button as a tap would).
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

using Dir = FocusNavigator::Direction;

FocusNavigator::Selectable At(float x, float y, float w = 100, float h = 60) {
  return {nullptr, UiRect{x - w / 2, y - h / 2, w, h}};
}

TEST(FocusNeighbour, PicksTheNearestAheadWithinTheConeFirst) {
  // A 3 x 3 grid 200 apart, and one far to the left on the middle row.
  std::vector<FocusNavigator::Selectable> all;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) all.push_back(At(400.0f + 200.0f * c, 300.0f + 200.0f * r));
  all.push_back(At(-400, 500));       // index 9
  const UiRect centre = all[4].rect;  // (600, 500)
  struct Case {
    UiRect from;
    Dir dir;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {centre, Dir::Up, 7},
      {centre, Dir::Down, 1},
      {centre, Dir::Left, 3},
      {centre, Dir::Right, 5},
      {all[0].rect, Dir::Down, std::nullopt},   // bottom row: nothing below
      {all[2].rect, Dir::Right, std::nullopt},  // right column: nothing to the right
      {all[3].rect, Dir::Left, 9},              // far, but straight ahead
      {all[0].rect, Dir::Left, 9},              // the only one ahead (45 degrees off, still in the cone)
      {all[8].rect, Dir::Left, 7},              // along the row, not the nearer diagonal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.Center().x << "," << c.from.Center().y << " dir "
                                    << static_cast<int>(c.dir));
    EXPECT_EQ(FocusNavigator::Neighbour(all, c.from, c.dir), c.expected);
  }
  // "Left" from (600, 500) with only a near one mostly below (in front by 50, 250 down) and a far one level
  // with it: the level one wins although the other scores nearer.
  const std::vector<FocusNavigator::Selectable> two{At(550, 250), At(0, 500)};
  EXPECT_EQ(FocusNavigator::Neighbour(two, centre, Dir::Left), std::optional<size_t>(1));
}

class FocusNavigation : public uitest::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    scene.GetOrAddSystem<EventSystem>();
    nav = &scene.GetOrAddSystem<FocusNavigator>();
  }
  /// A window (a child of the canvas) with an optional full-screen backdrop that takes touches.
  Node* Window(const std::string& name, bool modal) {
    Node* w = Box(name, nullptr, {0, 0}, {1920, 1080});
    if (modal) Panel("mask", w, {0, 0}, {1920, 1080});
    return w;
  }
  Button* Btn(Node* window, const std::string& name, Vec2 pos, Vec2 size = {200, 100}) {
    Image* img = Panel(name, window, pos, size);
    Button* b = img->GetNode()->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicked += name + " "; });
    return b;
  }
  std::vector<std::string> CandidateNames() {
    std::vector<std::string> out;
    for (const auto& s : nav->Candidates(UiDrawList::Build(scene))) out.push_back(s.node->Name());
    return out;
  }
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  void Tap(PadButton b) {
    Input::InjectPadButton(b, true);
    Input::InjectPadButton(b, false);
    Frame();
  }
  std::string FocusName() const { return nav->Focused() ? nav->Focused()->Name() : "none"; }

  FocusNavigator* nav = nullptr;
  std::string clicked;
};

TEST_F(FocusNavigation, OnlyWhatATapCouldReachCanBeFocused) {
  Node* menu = Window("menu", false);
  Btn(menu, "start", {0, -200}, {400, 150});
  Btn(menu, "shop", {-600, 300});
  Button* locked = Btn(menu, "locked", {600, 300});
  locked->interactable = false;
  Node* bar = Window("bar", false);  // a tab bar: covers only its own strip
  Btn(bar, "tab", {0, -480}, {300, 100});
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"start", "shop", "tab"}));

  // A modal window's backdrop covers everything under it.
  Node* dialog = Window("dialog", true);
  Btn(dialog, "ok", {0, 0});
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"ok"}));

  // A window that reads the pad itself keeps it while it is on top.
  dialog->SetActive(false);
  nav->IgnoreWindow(bar);
  EXPECT_TRUE(CandidateNames().empty());
  bar->SetAsFirstSibling();  // the menu is on top again: the bar's buttons stay out
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"start", "shop"}));
}

TEST_F(FocusNavigation, ThePadMovesTheFocusAndSouthPressesIt) {
  Node* menu = Window("menu", false);
  Btn(menu, "start", {0, -200}, {400, 150});
  Btn(menu, "left", {-500, -200});
  Btn(menu, "up", {0, 250});
  Frame();
  EXPECT_EQ(nav->Focused(), nullptr) << "no focus before the pad is used";

  Tap(PadButton::DpadLeft);  // the first press shows the focus on the largest button
  EXPECT_EQ(FocusName(), "start");
  Tap(PadButton::DpadLeft);
  EXPECT_EQ(FocusName(), "left");
  Tap(PadButton::DpadLeft);
  EXPECT_EQ(FocusName(), "left") << "nothing further left: the focus stays";
  Tap(PadButton::DpadRight);
  Tap(PadButton::DpadUp);
  EXPECT_EQ(FocusName(), "up");
  EXPECT_EQ(clicked, "");
  Tap(PadButton::South);
  EXPECT_EQ(clicked, "up ");

  UiRect frame;
  EXPECT_TRUE(nav->FocusRect(UiDrawList::Build(scene), frame));
  EXPECT_NEAR(frame.Center().x, 960, 0.5f);
  EXPECT_NEAR(frame.Center().y, 540 + 250, 0.5f);

  // A touch hands the screen back to the fingers: the frame goes, south presses nothing.
  Input::InjectTouchDown(0, {10, 10});
  Input::InjectTouchUp(0, {10, 10});
  Frame();
  EXPECT_EQ(nav->Focused(), nullptr);
  EXPECT_FALSE(nav->FocusRect(UiDrawList::Build(scene), frame));

  // The focused button going away moves the focus to what is left.
  Tap(PadButton::DpadDown);
  EXPECT_EQ(FocusName(), "up") << "shown again where it was";
  menu->Find("up")->SetActive(false);
  Frame();
  EXPECT_EQ(FocusName(), "start");
}

}  // namespace
