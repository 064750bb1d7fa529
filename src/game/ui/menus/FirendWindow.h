#pragma once
// FirendWindow: the friends window of the main menu, with a friend-list page and an add-a-friend page.
// The game is offline, so both pages stay empty; the window only slides in, switches pages and slides out.
// It closes when the main menu changes tab ("OnMenuChanged").
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class FirendWindow : public ViewBase {
 public:
  void OnClickClose();
  /// Shows the add page (true) or the friend list (false).
  void ShowAddPage(bool add);

  bool OnBack() override {
    OnClickClose();
    return true;
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnMenuChanged(const MsgArgs& args);

  engine::Handle<engine::Node> _root;
  engine::Handle<UiButton> _closeBtn;
  engine::Handle<engine::Node> _friendRoot;
  engine::Handle<UiButton> _toAddBtn;
  engine::Handle<engine::Text> _myId;
  engine::Handle<UiButton> _copyBtn;
  engine::Handle<engine::ScrollRect> _friendScroll;
  engine::Handle<engine::Node> _friendItem;
  engine::Handle<engine::Node> _addRoot;
  engine::Handle<UiButton> _toListBtn;
  engine::Handle<engine::InputField> _searchId;
  engine::Handle<engine::ScrollRect> _addScroll;
  engine::Handle<engine::Node> _addItem;
  engine::TweenHandle slide_;
  bool closing_ = false;
};
