#pragma once
// RaceCourseGuide: one runner's place on a RaceCoursePath. It keeps the edge the runner is on, moves on to
// the next edge when the runner passes its end, takes a route at each fork it reaches (the risky one with
// probability RiskyChance, drawn from engine::Random once per arrival), and finds its way back onto the
// course after a respawn (or any jump of more than a few metres off the edge it had).
//
// It gives the course frame at the runner (forward along the course; across it, its "side": the direction
// that is world +x on a course running towards -z, the runner's left as the camera shows it) and the point
// the runner steers at: a few metres ahead along the chosen route, at the runner's own distance from the
// centre line as far as the floor there is wide enough.
#include <vector>

#include "engine/core/Math.h"

class RaceCoursePath;

class RaceCourseGuide {
 public:
  /// Chance of the risky route at a fork (0: always the safe one).
  float RiskyChance = 0.5f;
  /// Keeps the runner this far inside the floor's edge (metres).
  float EdgeMargin = 1.0f;

  /// Places the runner at `p` (its body's middle, world) on `path`. Returns false when the path has no edges.
  bool Follow(const RaceCoursePath& path, const engine::Vec3& p);
  /// Forgets the place and every fork choice.
  void Reset();

  /// Horizontal unit vectors of the course at the runner (valid after Follow).
  engine::Vec3 Forward() const { return forward_; }
  engine::Vec3 Side() const { return side_; }
  int Edge() const { return edge_; }
  /// Signed distance of `p` from the centre line, positive towards Side().
  float Offset(const RaceCoursePath& path, const engine::Vec3& p) const;
  /// The point `lookahead` metres along the route ahead of `p`, offset sideways like the runner, a little
  /// nearer the centre line (by lookahead over the way to go) and inside the floor there. Takes fork choices
  /// on the way.
  engine::Vec3 Target(const RaceCoursePath& path, const engine::Vec3& p, float lookahead);
  /// Metres still to go from `p` to the end of the route (the chosen one past forks).
  float Remaining(const RaceCoursePath& path, const engine::Vec3& p);

 private:
  /// The route taken at the end of `edge`: the only next edge, or the one chosen at that fork.
  int Successor(const RaceCoursePath& path, int edge);
  int edge_ = -1;
  std::vector<int> choice_;  // per point: the edge taken there at a fork, -1 before the runner gets there
  engine::Vec3 forward_{0, 0, -1};
  engine::Vec3 side_{1, 0, 0};
};
