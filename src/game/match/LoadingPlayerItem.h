#pragma once
// LoadingPlayerItem: one runner tile of the loading screen. It shows the portrait of the look drawn for its
// runner (GameModel.AiRandomSkin at the index its node name gives) from "Atlas/skinAtlas", and lights up
// (plain white) when "OnLoadingPlayerLight" names its index, or -1 for all.
#include <string>

#include "engine/core/Node.h"
#include "game/core/RandomSkinData.h"
#include "game/core/ViewBase.h"

namespace engine {
class Image;
}

class LoadingPlayerItem : public ViewBase {
 public:
  engine::Handle<engine::Image> PlayerImg;  // the portrait, set in the tile template
  int index = 0;                            // runner number, from the node name

  void VisitFields(engine::FieldVisitor& v) override;

  /// The portrait of a look: "Atlas/skinAtlas/<role><skin>"; while that atlas does not exist, a tile of the
  /// common atlas in the colour of the role family.
  static std::string PortraitSprite(const RandomSkinData& look);

 protected:
  void Start() override;

 private:
  void OnLoadingPlayerLight(const MsgArgs& args);
};
