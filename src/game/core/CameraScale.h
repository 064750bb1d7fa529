#pragma once
// CameraScale: fits the orthographic size of the camera on its node to a portrait screen.
#include "game/core/MonoBase.h"

class CameraScale : public MonoBase {
 protected:
  void Awake() override;
};
