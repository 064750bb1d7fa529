/*
 * Collects coloured, textured triangles into one vertex array and one index array, and cuts the
 * index array into commands that share a texture and a clip rect. Every shape calls BeginCommand
 * first, which keeps the last command open or starts a new one, then appends its geometry and
 * raises that command's indexCount. The commands therefore cover the index array in order without
 * gaps. The clip stack is read only when a shape is added, so popping a clip leaves earlier shapes
 * unchanged.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>

namespace engine {

namespace {
// A negative width stands for no clipping, so the other rect wins whole. Disjoint rects give size
// 0, not a negative one, which still hides everything: x 0..10 against 20..30 yields 10 - 20 =
// -10, raised to 0.
Vec4 Intersect(Vec4 a, Vec4 b) {
  if (a.z < 0) return b;
  if (b.z < 0) return a;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
}  // namespace

const std::shared_ptr<const Bitmap>& Canvas2D::White() {
  static const std::shared_ptr<const Bitmap> white = [] {
    auto img = std::make_shared<Bitmap>(4, 4, 4);
    std::fill(img->Pixels().begin(), img->Pixels().end(), uint8_t{255});
    return std::shared_ptr<const Bitmap>(img);
  }();
  return white;
}

void Canvas2D::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clips_.clear();
}

void Canvas2D::BeginCommand(const std::shared_ptr<const Bitmap>& texture) {
  const Vec4 clip = clips_.empty() ? Vec4(0, 0, -1, -1) : clips_.back();
  const std::shared_ptr<const Bitmap>& tex = texture ? texture : White();
  if (!commands_.empty()) {
    const Command& last = commands_.back();
    if (last.texture == tex && last.clip == clip) return;
  }
  commands_.push_back(Command{tex, clip, static_cast<uint32_t>(indices_.size()), 0});
}

void Canvas2D::Quad(Vec2 min, Vec2 max, Color color, std::shared_ptr<const Bitmap> texture, Vec4 uv) {
  const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  QuadCorners(corners, uvs, color, std::move(texture));
}

void Canvas2D::QuadCorners(const Vec2 corners[4], const Vec2 uvs[4], Color color,
                           std::shared_ptr<const Bitmap> texture) {
  if (color.a <= 0.0f) return;
  BeginCommand(texture);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  // Two triangles share the diagonal from corner 0 to corner 2; with base 4 the indices are 4, 5,
  // 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  commands_.back().indexCount += 6;
}

void Canvas2D::Polygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
                       std::shared_ptr<const Bitmap> texture) {
  if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0.0f) return;
  BeginCommand(texture);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (size_t i = 0; i < points.size(); ++i) vertices_.push_back({points[i], uvs[i], color});
  // A fan of n points gives n - 2 triangles, so five points add 9 indices.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    commands_.back().indexCount += 3;
  }
}

void Canvas2D::PushClip(Vec4 rect) {
  clips_.push_back(Intersect(clips_.empty() ? Vec4(0, 0, -1, -1) : clips_.back(), rect));
}

void Canvas2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void Canvas2D::Append(const Canvas2D& other) {
  const uint32_t vbase = static_cast<uint32_t>(vertices_.size());
  const uint32_t ibase = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  // Indices count from the other canvas's first vertex; with 8 vertices already here, its index 3
  // becomes 11.
  for (uint32_t i : other.indices_) indices_.push_back(i + vbase);
  for (Command c : other.commands_) {
    c.firstIndex += ibase;
    commands_.push_back(std::move(c));
  }
}

}  // namespace engine
