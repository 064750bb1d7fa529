/*
 * Makes the shop's components known to the engine's registry by name and connects the try-out
 * window to TryUseOffer. RegisterShopComponents does both in a single call, going through Add for
 * each type.
 */
#include "game/ui/shop/RegisterShopComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/TryUseOffer.h"
#include "game/ui/shop/ArundRunAnimator.h"
#include "game/ui/shop/FosterPropBtnItem.h"
#include "game/ui/shop/FosterWindow.h"
#include "game/ui/shop/GameStoreSkinItem.h"
#include "game/ui/shop/MainUiAnimator.h"
#include "game/ui/shop/MainuiAnimitor.h"
#include "game/ui/shop/SkinWindow.h"
#include "game/ui/shop/SkinWindowColorItem.h"
#include "game/ui/shop/SkinWindowRoleItem.h"
#include "game/ui/shop/SkinWindowSkinItem.h"
#include "game/ui/shop/StoreWindow.h"
#include "game/ui/shop/TryUseWindow.h"
#include "game/ui/shop/moveui.h"

namespace {

// A name that is already registered is left alone, so a repeated call of RegisterShopComponents
// does not register anything twice.
template <class T>
void Add(const char* name) {
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterShopComponents() {
  Add<StoreWindow>("StoreWindow");
  Add<GameStoreSkinItem>("GameStoreSkinItem");
  Add<SkinWindow>("SkinWindow");
  Add<SkinWindowRoleItem>("SkinWindowRoleItem");
  Add<SkinWindowSkinItem>("SkinWindowSkinItem");
  Add<SkinWindowColorItem>("SkinWindowColorItem");
  Add<FosterWindow>("FosterWindow");
  Add<FosterPropBtnItem>("FosterPropBtnItem");
  Add<TryUseWindow>("TryUseWindow");
  Add<MainUiAnimator>("MainUiAnimator");
  Add<MainuiAnimitor>("MainuiAnimitor");
  Add<ArundRunAnimator>("ArundRunAnimator");
  Add<moveui>("moveui");
  // Passed as a callback, so TryUseOffer can open the window through it; unlike the entries above
  // it is set anew on each call.
  TryUseOffer::SetOpener(&TryUseWindow::OpenOffer);
}
