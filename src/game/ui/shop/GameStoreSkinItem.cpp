/*
 * Offers one look for sale, found through the name of its node. Awake cuts the name into role,
 * skin and colour, and Look resolves these in the role table. Start then shows the price, or hides
 * the item if the look is owned or unknown. A click and a matching OnStoreFlyTo both go through
 * OnClick, which sends the look's data to the detail panel and puts the look on the preview stage.
 */
#include "game/ui/shop/GameStoreSkinItem.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/profile/RolePropConfig.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/ui/shop/ShopLook.h"

void GameStoreSkinItem::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("Role", Role);
  v.Visit("SendMsg", SendMsg);
}

void GameStoreSkinItem::Awake() {
  _btn = GetNode()->GetComponent<UiButton>();
  const std::string& name = GetNode()->Name();
  // The name is cut by position: "1000001002" gives role "1000", skin "001" and colour "002". A
  // seven-character name leaves the colour empty, and a shorter one the skin too.
  _roleId = name.substr(0, std::min<size_t>(4, name.size()));
  _skinId = name.size() > 4 ? name.substr(4, 3) : "";
  _colorId = name.size() > 7 ? name.substr(7, 3) : "";
  // At once, not in the first frame: the store activates a panel and asks its role item to open in the
  // same call ("OnStoreFlyTo").
  RegisterMsg(MSG::OnSkinBought, &GameStoreSkinItem::OnSkinBought);
  if (Role) RegisterMsg(MSG::OnStoreFlyTo, &GameStoreSkinItem::OnStoreFlyTo);
}

// Throws if the role part is no number or the table has no such look, so callers have to catch;
// the result refers to the table's own entry.
const SkinData& GameStoreSkinItem::Look() const {
  int role = 0;
  try {
    role = std::stoi(_roleId);
  } catch (const std::exception&) {
    throw std::runtime_error("store item \"" + GetNode()->Name() + "\" is not named by an appearance id");
  }
  return ShopLook::Find(role, _skinId, _colorId);
}

void GameStoreSkinItem::Start() {
  if (ShopLook::Owned(GetNode()->Name())) {
    GetNode()->SetActive(false);
  } else if (UiButton* b = _btn.Get()) {
    const engine::Handle<GameStoreSkinItem> self(this);
    b->onClick.AddListener([self] {
      if (GameStoreSkinItem* item = self.Get()) item->OnClick();
    });
  }
  try {
    const SkinData& look = Look();
    if (engine::Text* price = GetNode()->GetComponentInChildren<engine::Text>(true))
      price->SetText(look.Price);
  } catch (const std::exception& e) {
    // The template and the role table disagree: the item cannot be sold.
    engine::Log::Error("GameStoreSkinItem: {}", e.what());
    GetNode()->SetActive(false);
  }
}

void GameStoreSkinItem::OnClick() {
  // Applies to OnStoreFlyTo as well, as it ends up here.
  if (!SendMsg) return;
  const SkinData* look = nullptr;
  try {
    look = &Look();
  } catch (const std::exception& e) {
    engine::Log::Error("GameStoreSkinItem: {}", e.what());
    return;
  }
  const std::string desc = look->Desc.empty() ? std::string() : ShopLook::L(look->Desc);
  // The values carry no names, so their order is part of the message and has to match what its
  // receivers read.
  ExecuteMsg(MSG::OnShowSkinContent,
             {MsgValue(_roleId), MsgValue(_skinId), MsgValue(_colorId), MsgValue(look->Price),
              MsgValue(look->Name), MsgValue(look->Type == "0"), MsgValue(look->IsSkin), MsgValue(desc)});
  if (GameRoleShowCamera* stage = ShopLook::Preview(GetScene()))
    stage->ShowRole(std::stoi(_roleId), _skinId, _colorId);
}

// The arguments are ignored and each item asks the save about its own look, so ownership has to be
// stored before the message goes out.
void GameStoreSkinItem::OnSkinBought(const MsgArgs&) {
  if (ShopLook::Owned(GetNode()->Name())) GetNode()->SetActive(false);
}

void GameStoreSkinItem::OnStoreFlyTo(const MsgArgs& args) {
  if (!args.empty() && args[0].AsText() == _roleId) OnClick();
}
