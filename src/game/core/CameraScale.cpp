/*
 * Adjusts the camera's orthographic size once, in Awake, so a later change of screen size is not
 * followed; without a camera it does nothing.
 */
#include "game/core/CameraScale.h"

#include "engine/core/Input.h"
#include "engine/render/Camera.h"

void CameraScale::Awake() {
  auto* camera = GetComponent<engine::Camera>();
  const int width = engine::Input::ScreenWidth(), height = engine::Input::ScreenHeight();
  if (!camera || height <= width) return;  // landscape (or square): left as it is
  const float r = static_cast<float>(height) / static_cast<float>(width);
  if (r == 0.5625f) return;
  camera->orthographicSize = r < 0.5625f ? 2.8125f / r : 5.0f;
}
