/*
 * Measures a course graph in the horizontal plane: where a point falls along an edge, how wide the
 * floor is and which way the course heads there, and which edges join. Awake checks the fields
 * through Fault and, if they pass, adds the path to a list shared by all paths, which In searches
 * by scene; the destructor takes it out again. A path that failed counts zero edges, so Nearest,
 * Next and Previous find nothing on it. Direction, Length and the calls built on them index the
 * arrays unchecked and need a valid edge number.
 */
#include "game/runner/RaceCoursePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using engine::Vec3;

namespace {

constexpr float kDefaultHalfWidth = 15.0f;

/// Every live path, newest last. Looked up by scene, so a runner finds the course of its own level.
std::vector<RaceCoursePath*>& Live() {
  static std::vector<RaceCoursePath*> live;
  return live;
}

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

RaceCoursePath::RaceCoursePath() = default;

// A path that failed its check was never listed; remove then finds nothing and the erase covers an
// empty range.
RaceCoursePath::~RaceCoursePath() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void RaceCoursePath::Awake() {
  const std::string fault = Fault();
  valid_ = fault.empty();
  if (!valid_) {
    engine::Log::Error("RaceCoursePath on {}: {}; the runners ignore it", GetNode()->Path(), fault);
    return;
  }
  Live().push_back(this);
}

void RaceCoursePath::VisitFields(engine::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Points", Points);
  v.Visit("HalfWidths", HalfWidths);
  v.Visit("From", From);
  v.Visit("To", To);
  v.Visit("Risky", Risky);
  v.Visit("Headings", Headings);
}

std::string RaceCoursePath::Fault() const {
  if (From.size() != To.size()) return "From and To differ in length";
  if (From.empty()) return "no edges";
  if (!Headings.empty() && Headings.size() != Points.size()) return "Headings and Points differ in length";
  const int n = static_cast<int>(Points.size());
  for (size_t i = 0; i < From.size(); ++i) {
    if (From[i] < 0 || From[i] >= n || To[i] < 0 || To[i] >= n)
      return "edge " + std::to_string(i) + " names a point outside 0.." + std::to_string(n - 1);
    // Direction normalises this vector and PointOn divides by its length, so an edge needs
    // horizontal extent; a purely vertical one is refused too.
    if (glm::length(Flat(Points[To[i]] - Points[From[i]])) < 1e-3f)
      return "edge " + std::to_string(i) + " has no length";
  }
  return {};
}

const RaceCoursePath* RaceCoursePath::In(const engine::Scene& scene) {
  const auto& live = Live();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (&(*it)->GetScene() == &scene && (*it)->GetNode()->ActiveInHierarchy()) return *it;
  return nullptr;
}

int RaceCoursePath::EdgeCount() const {
  return valid_ ? static_cast<int>(From.size()) : 0;
}

bool RaceCoursePath::IsRisky(int edge) const {
  return edge >= 0 && edge < static_cast<int>(Risky.size()) && Risky[edge] != 0;
}

float RaceCoursePath::HalfWidthAt(int point) const {
  return point >= 0 && point < static_cast<int>(HalfWidths.size()) ? HalfWidths[point] : kDefaultHalfWidth;
}

Vec3 RaceCoursePath::Direction(int edge) const {
  return glm::normalize(Flat(Points[To[edge]] - Points[From[edge]]));
}

float RaceCoursePath::Length(int edge) const {
  return glm::length(Flat(Points[To[edge]] - Points[From[edge]]));
}

float RaceCoursePath::Along(int edge, const Vec3& p) const {
  return glm::dot(Flat(p - Points[From[edge]]), Direction(edge));
}

// Only t is measured horizontally; the height is blended with it. On an edge 10 m long that rises
// 2 m, along = 5 gives t = 0.5 and a point 1 m above the start.
Vec3 RaceCoursePath::PointOn(int edge, float along) const {
  const float t = std::clamp(along / Length(edge), 0.0f, 1.0f);
  return Points[From[edge]] + (Points[To[edge]] - Points[From[edge]]) * t;
}

float RaceCoursePath::HalfWidthOn(int edge, float along) const {
  const float t = std::clamp(along / Length(edge), 0.0f, 1.0f);
  return HalfWidthAt(From[edge]) + (HalfWidthAt(To[edge]) - HalfWidthAt(From[edge])) * t;
}

float RaceCoursePath::HeadingOn(int edge, float along) const {
  const Vec3 d = Direction(edge);
  if (Headings.size() != Points.size()) return std::atan2(-d.x, -d.z) * engine::kRad2Deg;
  const float a = Headings[From[edge]];
  // Turns the short way round: from 170 to -170 the difference is -340, which becomes 20, so
  // halfway gives 180. The result may pass 180 (190 at the end here).
  float turn = Headings[To[edge]] - a;
  while (turn > 180.0f) turn -= 360.0f;
  while (turn < -180.0f) turn += 360.0f;
  return a + turn * std::clamp(along / Length(edge), 0.0f, 1.0f);
}

std::vector<int> RaceCoursePath::Next(int edge) const {
  std::vector<int> out;
  for (int i = 0; i < EdgeCount(); ++i)
    if (From[i] == To[edge]) out.push_back(i);
  return out;
}

int RaceCoursePath::Previous(int edge) const {
  for (int i = 0; i < EdgeCount(); ++i)
    if (To[i] == From[edge]) return i;
  return -1;
}

int RaceCoursePath::Nearest(const Vec3& p) const {
  int best = -1;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = 0; i < EdgeCount(); ++i) {
    const Vec3 on = PointOn(i, Along(i, p));
    // A point 2 m above one edge costs 6 there, so another edge at its own height 5 m to the side
    // wins. On a tie the lower index stays.
    const float cost = glm::length(Flat(p - on)) + 3.0f * std::abs(p.y - on.y);
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  return best;
}
