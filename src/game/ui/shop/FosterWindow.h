#pragma once
// FosterWindow: raises the four properties of the worn role family one level at a time
// ("Prefab/Ui/FosterWindow", opened by the main menu's tab bar and by the foster unlock). One
// FosterPropBtnItem per property and a shared detail panel with the next level's prices. The very first
// upgrade is free and guided: until it is made a tip points at the properties and a mask keeps the rest of
// the window (its close button included) out of reach, and the main menu keeps its tab bar hidden.
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class FosterWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/FosterWindow";

  engine::Handle<UiButton> AddStrength;
  engine::Handle<engine::Node> _tipe;  // "GameObject": the first-upgrade guide tip
  engine::Handle<engine::Node> mask;   // "Mask": the first-upgrade guide mask
  engine::Handle<engine::Node> _contentObj;

  void HideTip() {
    if (engine::Node* t = _tipe.Get()) t->SetActive(false);
  }
  void HideDetail() {
    if (engine::Node* c = _contentObj.Get()) c->SetActive(false);
  }
  void ShowGuide();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnBack() override;

 private:
  void Refresh(const MsgArgs& = {});
  void OnMenuChanged(const MsgArgs&) { Close(); }
  void OnOpenGameUiMun(const MsgArgs&) { ShowGuide(); }
  void Close();
  void OpenHelp();
  void CloseHelp();
  void CloseDetail();

  engine::Handle<engine::Text> _coinText, _gemText, _strengthText;
  engine::Handle<UiButton> _closeBtn, _helpBtn, _gemBtn, _coinBtn;
  engine::Handle<engine::Node> _propRoot, _helpRoot, _helpBackground;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  bool _closing = false;
  bool _holdsPreview = false;
};
