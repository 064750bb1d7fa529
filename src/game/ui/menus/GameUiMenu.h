#pragma once
// GameUiMenu: the tab bar at the bottom of the main menu ("Prefab/Ui/GameUiMenu", under the UI root).
// Its tabs are the toggles under Manager, each named by its key and holding an "Open" (selected) and a
// "Close" (unselected) look:
//   "1" store, "2" wardrobe, "3" home (opens nothing: only the main menu stays), "4" foster, "5" in work.
// Selecting another tab widens it, posts "OnMenuChanged" (the open tab window closes itself on it) and opens
// the tab's window. The foster tab is covered by foserOpenButton (a tip) until player level 3. The bar
// closes itself on "OnCloseMenu", which the main menu posts when it goes.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GameUiMenu : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/GameUiMenu";
  /// The tab selected when the bar opens.
  static constexpr const char* HomeTab = "3";

  engine::Handle<engine::Node> Manager;  // parent of the tabs, laid out by its HorizontalLayoutGroup
  std::vector<engine::Handle<engine::Toggle>> Toggles;
  float OpenDistance = 280.0f;   // width of the selected tab
  float CloseDistance = 255.0f;  // width of an unselected tab
  engine::Handle<UiButton> foserOpenButton;
  engine::Handle<UiButton> FriendOpenButton;
  engine::Handle<engine::Toggle> toggle4;

  /// The key of the selected tab.
  const std::string& CurrentIndex() const { return _currentIndex; }
  /// The window the last tab selection opened (empty when it opened none or the window has gone).
  engine::Node* OpenedWindow() const { return _opened.Get(); }

  /// Tip over the locked foster tab: "等级 3 解锁".
  void OnButtonOn();
  /// Tip of the tab still in work.
  void OnButton2On();
  /// The tab handler: `item` switched to `isOn`.
  void OnToggleChanged(engine::Toggle& item, bool isOn);

  /// The back action does not close the tab bar: it lives as long as the main menu.
  bool OnBack() override { return true; }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnCloseMenu(const MsgArgs&);
  void SetTabLook(engine::Toggle& item, bool open) const;
  void OpenTab(const std::string& name);

  std::string _currentIndex = HomeTab;
  engine::Handle<engine::Node> _opened;
};
