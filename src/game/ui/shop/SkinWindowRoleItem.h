#pragma once
// SkinWindowRoleItem: a role of the wardrobe's role panel, named by its appearance id; shown only when its
// role family is owned; switched on, it puts the role's look on.
#include "game/ui/shop/SkinWindowItemBase.h"

class SkinWindowRoleItem : public SkinWindowItemBase {
 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnOn();
};
