#pragma once
// OpenGhost: a ghost-chase round's card (3000-3002) in the map's ghost panel. See ModeCard. Before the
// popup fills it posts "OnSkyBoxChange"; before the card closes for a start it switches the sky box of the
// camera tagged "MainCamera" on (the ghost arena is drawn with a sky). Its button is bound at creation.
#include "engine/core/Node.h"
#include "game/ui/menus/ModeCard.h"

class OpenGhost : public ModeCard {
 public:
  engine::Handle<engine::Node> SkyBox;  // the camera node whose sky box it switched on

 protected:
  const char* TitleKey() const override { return "幽灵追击"; }
  const char* AnalyticsPrefix() const override { return "Ghost"; }
  void BeforePopup() override;
  void BeforeClose() override;
  void Awake() override;
  void Start() override {}
};
