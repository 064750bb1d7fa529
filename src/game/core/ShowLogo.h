#pragma once
// ShowLogo: the splash window. The logo fades in over one second while it grows to 1.2 over three; when
// the growth ends the window closes itself.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/core/ViewBase.h"

class ShowLogo : public ViewBase {
 public:
  /// The splash has no close button and ends by itself: the back action does nothing.
  bool OnBack() override { return true; }
  bool IsTitleScreen() const override { return true; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Image> _logo;
  engine::TweenHandle _fade;
  engine::TweenHandle _scale;
};
