#include "game/runner/RaceCourseGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/runner/RaceCoursePath.h"

using engine::Vec3;

namespace {

// Further than this outside the floor, or this much above or below it, the runner was moved (a respawn)
// rather than ran: it is placed on the course again from scratch.
constexpr float kLostSideways = 6.0f;
constexpr float kLostHeight = 8.0f;
// A runner pushed back over the start of its edge goes back one edge only once it is clearly behind it.
constexpr float kBackHysteresis = 1.0f;

Vec3 SideOf(const Vec3& forward) {
  return glm::cross(forward, Vec3(0, 1, 0));
}

/// Horizontal distance from `p` to the edge (its nearest point).
float Distance(const RaceCoursePath& path, int edge, const Vec3& p) {
  const Vec3 on = path.PointOn(edge, path.Along(edge, p));
  return std::hypot(p.x - on.x, p.z - on.z);
}

}  // namespace

void RaceCourseGuide::Reset() {
  edge_ = -1;
  choice_.clear();
}

int RaceCourseGuide::Successor(const RaceCoursePath& path, int edge) {
  const std::vector<int> next = path.Next(edge);
  if (next.empty()) return -1;
  if (next.size() == 1) return next.front();
  const int at = path.To[edge];
  if (choice_.size() != path.Points.size()) choice_.assign(path.Points.size(), -1);
  if (choice_[at] < 0) {
    int risky = -1;
    int safe = -1;
    for (int e : next) (path.IsRisky(e) ? risky : safe) = e;
    if (risky < 0 || safe < 0) {
      choice_[at] = next.front();
    } else if (RiskyChance <= 0.0f || RiskyChance >= 1.0f) {
      choice_[at] = RiskyChance >= 1.0f ? risky : safe;  // no draw: a sure choice leaves the stream alone
    } else {
      const bool takeRisk = engine::Random::Range(0.0f, 1.0f) < RiskyChance;
      choice_[at] = takeRisk ? risky : safe;
    }
  }
  return choice_[at];
}

bool RaceCourseGuide::Follow(const RaceCoursePath& path, const Vec3& p) {
  const int edges = path.EdgeCount();
  if (edges == 0) return false;
  if (edge_ < 0 || edge_ >= edges) {
    edge_ = path.Nearest(p);
    choice_.clear();
  }
  // Passed the end of the edge, or cut the corner onto the next one (nearer to it than to this one): on
  // to the next (a fast runner can pass a short edge in one frame).
  for (int guard = 0; guard < edges; ++guard) {
    const float along = path.Along(edge_, p);
    if (along < 0.5f * path.Length(edge_)) break;
    const int next = Successor(path, edge_);
    if (next < 0) break;
    if (along <= path.Length(edge_) &&
        (path.Along(next, p) <= 0 || Distance(path, next, p) >= Distance(path, edge_, p)))
      break;
    edge_ = next;
  }
  // Pushed back behind its start: back onto the edge before, unless that one is passed too (a corner).
  if (path.Along(edge_, p) < -kBackHysteresis) {
    const int previous = path.Previous(edge_);
    if (previous >= 0 && path.Along(previous, p) <= path.Length(previous)) edge_ = previous;
  }
  const float along = path.Along(edge_, p);
  const Vec3 on = path.PointOn(edge_, along);
  const float sideways = std::abs(Offset(path, p)) - path.HalfWidthOn(edge_, along);
  if (sideways > kLostSideways || std::abs(p.y - on.y) > kLostHeight || along < -kLostSideways) {
    edge_ = path.Nearest(p);
    choice_.clear();
  }
  forward_ = path.Direction(edge_);
  side_ = SideOf(forward_);
  return true;
}

float RaceCourseGuide::Offset(const RaceCoursePath& path, const Vec3& p) const {
  const Vec3 on = path.PointOn(edge_, path.Along(edge_, p));
  return glm::dot(Vec3(p.x - on.x, 0, p.z - on.z), SideOf(path.Direction(edge_)));
}

float RaceCourseGuide::Remaining(const RaceCoursePath& path, const Vec3& p) {
  float left = std::max(path.Length(edge_) - std::max(path.Along(edge_, p), 0.0f), 0.0f);
  int edge = edge_;
  for (int guard = 0; guard < path.EdgeCount(); ++guard) {
    edge = Successor(path, edge);
    if (edge < 0) break;
    left += path.Length(edge);
  }
  return left;
}

Vec3 RaceCourseGuide::Target(const RaceCoursePath& path, const Vec3& p, float lookahead) {
  // The runner drifts towards the centre line by its offset over the way still to go, as a runner heading
  // for a far goal does on a straight course: the sideways pull that slides it along a wall to an opening.
  const float remaining = Remaining(path, p);
  const float offset = Offset(path, p) * (remaining > lookahead ? 1.0f - lookahead / remaining : 0.0f);
  int edge = edge_;
  float along = std::max(path.Along(edge, p), 0.0f) + lookahead;
  for (int guard = 0; guard < path.EdgeCount() && along > path.Length(edge); ++guard) {
    const int next = Successor(path, edge);
    if (next < 0) break;
    along -= path.Length(edge);
    edge = next;
  }
  const float room = std::max(path.HalfWidthOn(edge, along) - EdgeMargin, 0.0f);
  return path.PointOn(edge, along) + SideOf(path.Direction(edge)) * std::clamp(offset, -room, room);
}
