/*
 * Runs the friends window: it slides in from the left, shows one of two pages and slides out
 * again. Awake finds the parts; Start places the panel off screen, starts the slide and wires the
 * buttons. A click on close or the back action leaves through the slide, while a menu change
 * closes the window at once.
 */
#include "game/ui/menus/FirendWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLocalSave.h"
#include "game/ui/common/CommonWindows.h"

namespace {

constexpr float kHiddenX = -1000.0f;
constexpr float kSlideSeconds = 0.2f;

}  // namespace

void FirendWindow::Awake() {
  engine::Node* self = GetNode();
  _root = WindowParts::Node(self, "root");
  // The remaining parts are looked up under this node, and each page's parts under that page's
  // node.
  engine::Node* root = _root.Get();
  _closeBtn = WindowParts::Get<UiButton>(root, "close");
  _friendRoot = WindowParts::Node(root, "friendList");
  engine::Node* list = _friendRoot.Get();
  _toAddBtn = WindowParts::Get<UiButton>(list, "background/addBtn");
  _myId = WindowParts::Get<engine::Text>(list, "myId/val");
  _copyBtn = WindowParts::Get<UiButton>(list, "myId/copyBtn");
  _friendScroll = WindowParts::Get<engine::ScrollRect>(list, "scroll");
  _friendItem = WindowParts::Node(list, "scroll/Viewport/Content/item");
  _addRoot = WindowParts::Node(root, "add");
  engine::Node* add = _addRoot.Get();
  _toListBtn = WindowParts::Get<UiButton>(add, "background/listBtn");
  _searchId = WindowParts::Get<engine::InputField>(add, "search/input");
  _addScroll = WindowParts::Get<engine::ScrollRect>(add, "scroll");
  _addItem = WindowParts::Node(add, "scroll/Viewport/Content/item");
}

void FirendWindow::Start() {
  if (engine::Node* root = _root.Get()) {
    engine::Vec3 p = root->GetTransform().LocalPosition();
    // Only x moves; y and z keep the template's values.
    p.x = kHiddenX;
    root->GetTransform().SetLocalPosition(p);
    root->SetActive(true);
    slide_ = engine::Tweens::LocalMoveX(root, 0.0f, kSlideSeconds);
  }
  // Sets both pages explicitly, so the list comes first whichever page the template left active.
  ShowAddPage(false);
  if (engine::Text* id = _myId.Get())
    id->SetText(GameLocalSave::GetRegisterAndLogin(GameLocalSave::Key::RoleName));
  if (UiButton* b = _closeBtn.Get()) b->onClick.AddListener([this] { OnClickClose(); });
  if (UiButton* b = _toAddBtn.Get()) b->onClick.AddListener([this] { ShowAddPage(true); });
  if (UiButton* b = _toListBtn.Get()) b->onClick.AddListener([this] { ShowAddPage(false); });
  // Offline game: there is nobody to copy the id to; say so instead of a button that does nothing.
  if (UiButton* b = _copyBtn.Get())
    b->onClick.AddListener([this] { CommonWindows::ShowTip(GetNode()->Parent(), "敬请期待"); });
  RegisterMsg(MSG::OnMenuChanged, &FirendWindow::OnMenuChanged);
}

// Switches both pages together, so exactly one is active when both exist.
void FirendWindow::ShowAddPage(bool add) {
  if (engine::Node* list = _friendRoot.Get()) list->SetActive(!add);
  if (engine::Node* page = _addRoot.Get()) page->SetActive(add);
}

void FirendWindow::OnMenuChanged(const MsgArgs&) {
  // Skips the slide and does not look at closing_, so it also cuts short a slide out already
  // running.
  CloseView();
}

void FirendWindow::OnClickClose() {
  // A second click would otherwise kill the running slide and start its time over.
  if (closing_) return;
  closing_ = true;
  engine::Node* root = _root.Get();
  if (!root) {
    CloseView();
    return;
  }
  // The slide in may still be running and would pull the panel back towards 0.
  slide_.Kill();
  slide_ = engine::Tweens::LocalMoveX(root, kHiddenX, kSlideSeconds).OnComplete([this] { CloseView(); });
}

void FirendWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // The slide's callback calls CloseView on this object, so it must not fire after destruction.
  slide_.Kill();
}
