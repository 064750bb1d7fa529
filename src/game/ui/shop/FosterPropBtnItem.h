#pragma once
// FosterPropBtnItem: one property button of the foster window (PropEnum and PropContent set in the
// template). It shows the property's value for the worn role family; a tap fills the shared detail panel
// with the next level and its coin and gem prices, and its buy buttons raise the level.
//
// Levels are stored per role family and property (0..39, shown as 1..40); the value is the family's base
// plus the per-level gain times the level. The first coin upgrade of a player is free (once ever).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"
#include "game/profile/RolePropEnum.h"

class FosterPropBtnItem : public ViewBase {
 public:
  RolePropEnum PropEnum = RolePropEnum::Speed;
  engine::Handle<engine::Node> PropContent;

  /// Localised display name of a property ("" for others).
  static std::string GetEnumStr(RolePropEnum p);
  /// Analytics name of a property ("" for others).
  static std::string GetEnumEventName(RolePropEnum p);
  /// Stored level of `p` for the worn role family.
  static int Level(RolePropEnum p);
  /// Value of `p` for the worn role family at its stored level, as shown (at most 7 significant digits).
  static std::string ValueText(RolePropEnum p);

  void OnClick();
  void CoinUpgrade();
  void GemUpgrade();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowDetail(bool pop);
  void StoreLevel(int level);
  void Report(bool gems);

  engine::Handle<UiButton> _propBtn;
  engine::Handle<engine::Text> _val, _title;
  engine::Handle<engine::Node> _backObj, _contentNullObj;
  engine::Handle<engine::Text> _titleText, _valText, _coinPrice, _gemPrice;
  engine::Handle<UiButton> _coinBtn, _gemBtn;
  int _priceCoin = 0, _priceGem = 0;
};
