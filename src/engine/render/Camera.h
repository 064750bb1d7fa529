#pragma once
// Camera: a view of the scene. Cameras draw in increasing `depth`; each fills its viewport rect (fractions
// of the surface, origin bottom-left). The view looks along the node's forward (+z), up is the node's up.
// Angles in degrees, distances in metres, screen points in pixels with (0, 0) at the bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClear {
  Sky = 0,         // gradient sky of a Skybox on the same node when it is enabled, else the background colour
  SolidColor = 1,  // background colour
  DepthOnly = 2,   // keeps the colour of the cameras drawn before
  Nothing = 3,
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = false;
  /// Half the view's height in metres (orthographic).
  float orthographicSize = 5.0f;
  /// Vertical field of view in degrees (perspective), 1..179.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  /// x, y, width, height as fractions of the surface.
  Vec4 viewportRect{0, 0, 1, 1};
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.49f, 0.78f, 0.96f, 1.0f};
  /// Layers drawn (bit per layer index).
  unsigned cullingMask = 0xFFFFFFFFu;

  /// Pixel rect (x, y, w, h) of the viewport on a surface of `width` x `height`.
  Vec4 PixelRect(int width, int height) const;
  Mat4 ViewMatrix() const;
  /// Projection for the viewport's aspect (width / height of its pixel rect).
  Mat4 ProjectionMatrix(float aspect) const;
  /// World point -> screen point (x, y in pixels of the surface, z = distance along the view in metres).
  Vec3 WorldToScreenPoint(const Vec3& world, int surfaceWidth, int surfaceHeight) const;
  /// Screen point in pixels -> ray from the near plane into the scene.
  Ray ScreenPointToRay(Vec2 screen, int surfaceWidth, int surfaceHeight) const;
  /// Versions that use the current screen size (engine::Input::ScreenWidth/Height).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
