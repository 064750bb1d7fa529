#pragma once
// Canvas2D: 2D geometry drawn over the scene, in surface pixels with (0, 0) at the bottom-left (the UI's
// screen space). Quads are kept in submission order (later on top) and grouped into commands that share a
// texture and a clip rect, so a HUD costs a handful of draw calls. Rebuilt every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct Canvas2DVertex {
  Vec2 position;  // pixels
  Vec2 uv;        // 0..1, v = 0 at the top row of the image
  Color color;    // multiplied with the texture, alpha included
};

class Canvas2D {
 public:
  struct Command {
    std::shared_ptr<const Bitmap> texture;  // null: plain colour
    Vec4 clip;                              // x, y, w, h in pixels; w < 0 means no clipping
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  void Clear();
  /// Axis-aligned quad from `min` to `max` (pixels), `uv` = (u0, v0, u1, v1) where (u0, v0) is the
  /// bottom-left corner's texture coordinate.
  void Quad(Vec2 min, Vec2 max, Color color, std::shared_ptr<const Bitmap> texture = nullptr,
            Vec4 uv = Vec4(0, 1, 1, 0));
  /// Any quad: corners bottom-left, top-left, top-right, bottom-right (the UI's corner order).
  void QuadCorners(const Vec2 corners[4], const Vec2 uvs[4], Color color,
                   std::shared_ptr<const Bitmap> texture);
  /// Triangle fan around corners[0] (radial fills).
  void Polygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
               std::shared_ptr<const Bitmap> texture);
  /// Clip rect (x, y, w, h in pixels) for the following quads; nested clips intersect.
  void PushClip(Vec4 rect);
  void PopClip();
  /// Appends another canvas's geometry on top of this one.
  void Append(const Canvas2D& other);

  const std::vector<Canvas2DVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<Command>& Commands() const { return commands_; }
  bool EmptyGeometry() const { return indices_.empty(); }
  /// The atlas of plain white: quads with no texture sample it, keeping one shader path.
  static const std::shared_ptr<const Bitmap>& White();

 private:
  void BeginCommand(const std::shared_ptr<const Bitmap>& texture);
  std::vector<Canvas2DVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Command> commands_;
  std::vector<Vec4> clips_;
};

}  // namespace engine
