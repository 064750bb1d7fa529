/*
 * Runs a tabbed wardrobe whose panels are found by scene path once and afterwards shown, hidden,
 * scaled and filled. Awake binds the handles and makes the window transparent; Start fades it in,
 * wires the buttons and tabs, opens the role tab and takes a hold on the preview stage that
 * OnDestroy gives back. Each tab method kills running panel tweens before it sets which panels are
 * visible. The skin tab rebuilds its entries from the role table, while the colour tab keeps its
 * entries and tells them by message to look themselves up again.
 */
#include "game/ui/shop/SkinWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/MSG.h"
#include "game/core/Utils.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/ui/shop/ShopLook.h"
#include "game/ui/shop/SkinWindowSkinItem.h"

void SkinWindow::Awake() {
  engine::Node* self = GetNode();
  _coinText = WindowParts::Get<engine::Text>(self, "background/coinCount/val");
  _gemText = WindowParts::Get<engine::Text>(self, "background/gemCount/val");
  _strengthText = WindowParts::Get<engine::Text>(self, "background/strength/val");
  AddStrength = WindowParts::Get<UiButton>(self, "background/strength/add");
  _closeButton = WindowParts::Get<UiButton>(self, "background/close");
  _roleToggle = WindowParts::Get<engine::Toggle>(self, "background/toggles/role");
  _colorToggle = WindowParts::Get<engine::Toggle>(self, "background/toggles/color");
  _typeToggle = WindowParts::Get<engine::Toggle>(self, "background/toggles/type");
  _nullObj = WindowParts::Node(self, "background/content/null");
  _roleRoot = WindowParts::Node(self, "background/content/roleContent");
  _skinRoot = WindowParts::Node(self, "background/content/skinContent");
  if (engine::Node* s = _skinRoot.Get()) _skinContent = WindowParts::Node(s, "Viewport/Content");
  _colorRoot = WindowParts::Node(self, "background/content/colorContent");
  if (engine::Node* c = _colorRoot.Get()) _colorContent = WindowParts::Node(c, "Viewport/Content");
  _contentRoot = WindowParts::Node(self, "background/content");
  _itemTrans = WindowParts::Node(self, "background/content/skinAndColorItem");
  if (engine::Node* item = _itemTrans.Get()) item->SetActive(false);
  _canvasGroup = self->GetComponent<engine::CanvasGroup>();
  // Start fades from this 0 to 1 in 0.2 seconds; without a CanvasGroup the fade is skipped.
  if (engine::CanvasGroup* g = _canvasGroup.Get()) g->SetAlpha(0.0f);
}

void SkinWindow::Start() {
  Refresh();
  ShopLook::WireAddStrength(AddStrength, GetNode()->Parent());
  if (engine::CanvasGroup* g = _canvasGroup.Get()) engine::Tweens::Fade(g, 1.0f, 0.2f);
  WindowParts::Show(_roleRoot, true);
  WindowParts::Show(_nullObj, false);
  // The listeners capture a handle instead of `this` and ask it on each call, so a click after the
  // window is gone does nothing.
  const engine::Handle<SkinWindow> self(this);
  if (UiButton* close = _closeButton.Get())
    close->onClick.AddListener([self] {
      if (SkinWindow* w = self.Get()) w->Close();
    });
  auto tab = [self](engine::Toggle* t, void (SkinWindow::*handler)()) {
    if (t)
      t->onValueChanged.AddListener([self, handler](bool) {
        if (SkinWindow* w = self.Get()) (w->*handler)();
      });
  };
  tab(_roleToggle.Get(), &SkinWindow::OnRoleTab);
  tab(_typeToggle.Get(), &SkinWindow::OnSkinTab);
  tab(_colorToggle.Get(), &SkinWindow::OnColorTab);
  // Opens the first panel directly, because the listeners above run only when a toggle changes.
  OnRoleTab();
  ShopLook::Relayout(GetNode());
  RegisterMsg(MSG::OnUpdateCoin, &SkinWindow::Refresh);
  RegisterMsg(MSG::OnUpdateGem, &SkinWindow::Refresh);
  RegisterMsg(MSG::OnMenuChanged, &SkinWindow::OnMenuChanged);
  ShopLook::HoldPreview(GetScene(), true);
  // Records that the hold was taken, so a window destroyed before it got here does not release a
  // hold it never had.
  _holdsPreview = true;
  if (GameRoleShowCamera* stage = ShopLook::Preview(GetScene())) stage->ShowDefault(true);
}

void SkinWindow::OnDestroy() {
  ViewBase::OnDestroy();
  if (engine::Node* r = _roleRoot.Get()) engine::Tweens::Kill(r);
  if (engine::Node* n = _nullObj.Get()) engine::Tweens::Kill(n);
  if (_holdsPreview) ShopLook::HoldPreview(GetScene(), false);
  _holdsPreview = false;
}

bool SkinWindow::OnBack() {
  Close();
  return true;
}

void SkinWindow::Refresh(const MsgArgs&) {
  ShopLook::ShowCounters(_coinText, _gemText, _strengthText);
}

void SkinWindow::Close() {
  // A second close during the fade, from the button or from OnBack, is ignored.
  if (_closing) return;
  _closing = true;
  FadeOutThenClose(_canvasGroup.Get(), 0.2f);
}

// A Scale tween left over from a quick tab change would go on writing the scale that Pop has just
// reset to 0, so the tab methods call this first.
void SkinWindow::KillPanelTweens() {
  for (engine::Node* n : {_roleRoot.Get(), _skinRoot.Get(), _colorRoot.Get(), _nullObj.Get()})
    if (n) engine::Tweens::Kill(n);
}

void SkinWindow::Pop(engine::Node* panel) {
  if (!panel) return;
  panel->GetTransform().SetLocalScale(engine::Vec3(0));
  engine::Tweens::Scale(panel, 1.0f, 0.2f);
}

void SkinWindow::OnRoleTab() {
  KillPanelTweens();
  WindowParts::Show(_roleRoot, true);
  WindowParts::Show(_skinRoot, false);
  WindowParts::Show(_colorRoot, false);
  WindowParts::Show(_nullObj, false);
  Pop(_roleRoot.Get());
  ShopLook::Relayout(_roleRoot.Get());
}

void SkinWindow::OnSkinTab() {
  KillPanelTweens();
  WindowParts::Show(_roleRoot, false);
  WindowParts::Show(_colorRoot, false);
  WindowParts::Show(_skinRoot, true);
  WindowParts::Show(_nullObj, false);
  Pop(_skinRoot.Get());
  engine::Node* list = _skinContent.Get();
  if (!list) return;
  // The list is rebuilt on each call; without clearing it the entries would pile up.
  Utils::ClearChild(list);
  const GameMineModel& mine = GameMineModel::Ins();
  const RolePropConfig& role = mine.GetCurrentRoleConfig();
  // A role id is family * 1000 + look: worn role 1001 gives family 1, and look 0 with skin "002"
  // gives the sprite and node name "1000002" below.
  const int family = mine.CurrentRoleId / 1000;
  for (size_t i = 0; i < role.AllSkins.size(); ++i) {
    // Looks are fetched by their number as text, so the keys must run from "0" without gaps: with
    // only "0" and "2" the size is 2, "1" is not found, and the loop logs it and stops.
    const auto look = role.AllSkins.find(std::to_string(i));
    if (look == role.AllSkins.end()) {
      engine::Log::Error("SkinWindow: role family {} has no look {}", family, i);
      break;
    }
    for (const auto& [skinId, skin] : look->second) {
      const std::string sprite = std::to_string(family * 1000 + static_cast<int>(i)) + skinId;
      // A missing portrait ends this look's skins only; the outer loop goes on with the next look.
      if (!ShopLook::AtlasHas(SkinAtlas, sprite)) break;
      engine::Node* item = Utils::InstantiateObj(ItemPath, list);
      if (!item) break;
      // The name has to be set before the component is added, because the entry cuts its role and
      // skin ids out of it in Awake.
      item->SetName(sprite);
      item->SetActive(true);
      if (auto* toggle = item->GetComponent<engine::Toggle>())
        toggle->SetGroup(list->GetComponent<engine::ToggleGroup>());
      auto* entry = item->AddComponent<SkinWindowSkinItem>();
      // Must be set before OwnKey is asked below: whether the skin has Colors decides if the key
      // ends in "001".
      entry->SkinDataVal = skin;
      entry->SetImg(std::string(SkinAtlas) + "/" + sprite);
      // Not owned: out of the list before it is laid out (its first frame would hide it anyway).
      if (!ShopLook::Owned(entry->OwnKey().substr(GameLocalSave::Key::HadSkin.size())))
        item->SetActive(false);
    }
  }
  ShopLook::Relayout(_skinRoot.Get());
}

void SkinWindow::OnColorTab() {
  KillPanelTweens();
  WindowParts::Show(_roleRoot, false);
  WindowParts::Show(_skinRoot, false);
  WindowParts::Show(_nullObj, false);
  WindowParts::Show(_colorRoot, true);
  const GameMineModel& mine = GameMineModel::Ins();
  // The empty colour asks for the skin itself. A skin that is not found, has no Colors or has an
  // empty list ends at the "null" panel.
  const SkinData* skin = ShopLook::TryFind(mine.CurrentRoleId, mine.CurrentSkinId, "");
  if (skin && skin->Colors && !skin->Colors->empty()) {
    Pop(_colorRoot.Get());
    ShopLook::Relayout(_colorRoot.Get());
    // Makes the colour entries refresh their price, mark and toggle for the skin worn now.
    ExecuteMsg(MSG::OnUpdateColorSkin);
  } else {
    WindowParts::Show(_nullObj, true);
    WindowParts::Show(_colorRoot, false);
  }
}
