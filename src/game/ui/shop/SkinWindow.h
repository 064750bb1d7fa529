#pragma once
// SkinWindow: the wardrobe ("Prefab/Ui/SkinWindow", opened by the main menu's tab bar). Three tabs: the
// owned roles, the owned skins of the worn role's family (a list rebuilt from the role table and the
// portrait atlas "Atlas/skinAtlas" each time the tab changes), and the colours of the worn skin, which
// can be bought here for coins. Every look put on is saved and announced ("OnChangeRole"), so the role
// preview behind the window follows it.
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class SkinWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/SkinWindow";
  /// The look of one entry of the skin list (the window's "skinAndColorItem" is an instance of it).
  static constexpr const char* ItemPath = "Prefab/Widgets/SkinWindowItem";
  static constexpr const char* SkinAtlas = "Atlas/skinAtlas";

  void OnRoleTab();
  void OnSkinTab();
  void OnColorTab();
  engine::Node* SkinList() const { return _skinContent.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnBack() override;

 private:
  void Refresh(const MsgArgs& = {});
  void OnMenuChanged(const MsgArgs&) { CloseView(); }
  void Close();
  void KillPanelTweens();
  static void Pop(engine::Node* panel);

  engine::Handle<engine::Text> _coinText, _gemText, _strengthText;
  engine::Handle<UiButton> AddStrength, _closeButton;
  engine::Handle<engine::Toggle> _roleToggle, _colorToggle, _typeToggle;
  engine::Handle<engine::Node> _nullObj, _roleRoot, _skinRoot, _skinContent, _colorRoot, _colorContent,
      _contentRoot, _itemTrans;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  bool _closing = false;
  bool _holdsPreview = false;
};
