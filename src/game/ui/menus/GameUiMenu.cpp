/*
 * Runs the main menu's tab bar. Start hooks a listener to each toggle under Manager, and every
 * switch then arrives in OnToggleChanged. A tab going off only gets its narrow look; a newly
 * selected one is widened, announced to the other windows and has its window opened by OpenTab.
 * _currentIndex holds the name of the selected tab and stops the same tab from being opened twice
 * in a row.
 */
#include "game/ui/menus/GameUiMenu.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"

namespace {

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

// The window of each tab that opens one.
const char* TabWindow(const std::string& name) {
  // The keys are the node names of the tabs. "3" and "5" get nullptr: OpenTab answers "5" with a
  // tip and opens nothing for "3".
  if (name == "1") return "Prefab/Ui/StoreWindow";
  if (name == "2") return "Prefab/Ui/SkinWindow";
  if (name == "4") return "Prefab/Ui/FosterWindow";
  return nullptr;
}

}  // namespace

void GameUiMenu::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("Manager", Manager);
  v.Visit("OpenDistance", OpenDistance);
  v.Visit("CloseDistance", CloseDistance);
  v.Visit("foserOpenButton", foserOpenButton);
  v.Visit("FriendOpenButton", FriendOpenButton);
  v.Visit("toggle4", toggle4);
}

void GameUiMenu::Start() {
  if (UiButton* cover = foserOpenButton.Get()) cover->onClick.AddListener([this] { OnButtonOn(); });
  if (UiButton* friends = FriendOpenButton.Get()) friends->onClick.AddListener([this] { OnButton2On(); });
  // From level 3 on the cover goes and the foster toggle becomes usable. The level is read only
  // here, when the bar starts.
  if (GameMineModel::Ins().CurrentLv > 2) {
    if (UiButton* cover = foserOpenButton.Get()) cover->GetNode()->SetActive(false);
    if (engine::Toggle* foster = toggle4.Get()) foster->SetInteractable(true);
  }
  Toggles.clear();
  if (engine::Node* manager = Manager.Get()) {
    for (size_t i = 0; i < manager->ChildCount(); ++i) {
      engine::Node* child = manager->Child(i);
      engine::Toggle* toggle = child->GetComponent<engine::Toggle>();
      if (!toggle) {
        engine::Log::Error("GameUiMenu: tab \"{}\" has no Toggle", child->Name());
        // A child without a Toggle is skipped, so an index into Toggles need not match the child
        // index under Manager.
        continue;
      }
      Toggles.emplace_back(toggle);
      // The listener holds a handle rather than the raw pointer, so a toggle that has gone is
      // ignored instead of dereferenced.
      engine::Handle<engine::Toggle> item = toggle;
      toggle->onValueChanged.AddListener([this, item](bool isOn) {
        if (engine::Toggle* t = item.Get()) OnToggleChanged(*t, isOn);
      });
    }
    // Place the tabs now, so the first touch finds them where they are drawn.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(*manager));
  } else {
    engine::Log::Error("GameUiMenu: no Manager set in the template; the tabs do nothing");
  }
  RegisterMsg(MSG::OnCloseMenu, &GameUiMenu::OnCloseMenu);
}

void GameUiMenu::OnCloseMenu(const MsgArgs&) {
  CloseView();
}

void GameUiMenu::OnButtonOn() {
  if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(GetNode()->Parent()))
    tip->OpenWindow(L("等级") + " " + "3" + " " + L("解锁"), -1.0f);
}

void GameUiMenu::OnButton2On() {
  CommonWindows::ShowTip(GetNode()->Parent(), "功能开发中");
}

// Sets the tab's width (280 open, 255 closed by default) and shows one of its two looks. The row
// is laid out again at once, because a change of width moves the neighbouring tabs too.
void GameUiMenu::SetTabLook(engine::Toggle& item, bool open) const {
  engine::Node* node = item.GetNode();
  engine::RectTransform& rect = engine::RectTransform::Of(*node);
  rect.SetSizeWithCurrentAnchors(0, open ? OpenDistance : CloseDistance);
  if (engine::Node* o = node->Find("Open")) o->SetActive(open);
  if (engine::Node* c = node->Find("Close")) c->SetActive(!open);
  if (engine::Node* manager = Manager.Get())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(*manager));
}

void GameUiMenu::OnToggleChanged(engine::Toggle& item, bool isOn) {
  if (!isOn) {
    SetTabLook(item, false);
    return;
  }
  const std::string& name = item.GetNode()->Name();
  // Selecting the current tab again neither posts the message nor opens a second window. As
  // _currentIndex starts at the home tab, a first switch to "3" also ends here.
  if (name == _currentIndex) return;
  SetTabLook(item, true);
  // Posted before OpenTab, so that the old tab's window closes itself while the new one does not
  // exist yet and cannot react to the same message.
  ExecuteMsg(MSG::OnMenuChanged);
  OpenTab(name);
  _currentIndex = name;
}

void GameUiMenu::OpenTab(const std::string& name) {
  // Cleared first, so that a tab without a window does not leave the previous tab's window in
  // OpenedWindow().
  _opened = nullptr;
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  if (!root) root = GetNode()->Parent();
  if (const char* path = TabWindow(name)) {
    _opened = ComingSoon::Open(path, root);
  } else if (name == "5") {
    CommonWindows::ShowTip(root, "功能开发中");
  }
}
