#pragma once
// SkinWindowSkinItem: an owned skin in the wardrobe's skin list, named role id + skin id ("1000002"). A
// skin with colours counts as owned when its first colour ("001") is; the list never shows a skin the
// player does not own. Switched on, it puts the skin on, in its first colour when it has colours.
#include <string>

#include "game/profile/RolePropConfig.h"
#include "game/ui/shop/SkinWindowItemBase.h"

class SkinWindowSkinItem : public SkinWindowItemBase {
 public:
  SkinData SkinDataVal;

  void SetImg(const std::string& sprite);
  /// The ownership key of the skin ("HadSkinKey" + role + skin, + "001" when the skin has colours).
  std::string OwnKey() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnOn();
};
