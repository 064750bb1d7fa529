#pragma once
// SkinWindowColorItem: a colour of the worn skin, named by its 3-digit colour id. Owned colours are put on
// when switched on; others show their coin price and are bought after a confirmation (colours are always
// paid with coins here). The colour is looked up again on every "OnUpdateColorSkin", so the price and the
// mark always belong to the skin worn now.
#include "game/profile/RolePropConfig.h"
#include "game/ui/shop/SkinWindowItemBase.h"

class SkinWindowColorItem : public SkinWindowItemBase {
 public:
  /// The worn skin's colour of this item's id; its Id is empty when the worn skin has no such colour.
  SkinData _skinDataVal;

  /// "HadSkinKey" + worn role + worn skin + this colour.
  std::string OwnKey() const;
  void RefreshBuyMark(const MsgArgs& = {});
  /// The purchase after the confirmation.
  void Buy();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnOn();
  void Lookup();
};
