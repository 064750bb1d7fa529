/*
 * Finds the logo in Awake, starts its two tweens in Start and stops them on removal.
 */
#include "game/core/ShowLogo.h"

#include "engine/tween/Tweens.h"

void ShowLogo::Awake() {
  if (engine::Node* image = GetNode()->Find("background/Image")) _logo = image->GetComponent<engine::Image>();
}

void ShowLogo::Start() {
  engine::Image* logo = _logo.Get();
  if (!logo) return;
  _fade = engine::Tweens::Fade(logo, 1.0f, 1.0f);
  _scale = engine::Tweens::Scale(logo->GetNode(), 1.2f, 3.0f).OnComplete([this] { CloseView(); });
}

void ShowLogo::OnDestroy() {
  ViewBase::OnDestroy();
  // The scale tween's completion captures this, so the tweens must not outlive the window.
  _fade.Kill();
  _scale.Kill();
}
