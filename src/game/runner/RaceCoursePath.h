#pragma once
// RaceCoursePath: the centre line of a course that bends, narrows or forks, written by the level generator
// onto the level's "CoursePath" node. It is a small graph: points on the floor (world metres) with the half
// width of the walkable floor there, and directed edges from the start towards the goal. A point with two
// outgoing edges is a fork; an edge flagged risky is the short, dangerous way, the other the long, safe one;
// both end on the same point where the routes rejoin.
//
// Levels without the node are straight strips: the race AI then heads for the goal as it always did.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
}

class RaceCoursePath : public engine::Component {
 public:
  std::vector<engine::Vec3> Points;
  std::vector<float> HalfWidths;  // one per point; missing entries count as 15 m
  std::vector<int> From;          // edge i runs from Points[From[i]] to Points[To[i]]
  std::vector<int> To;
  std::vector<int> Risky;  // per edge, 1 on the risky branch of a fork; missing entries are 0
  /// Per point, the course's heading there (yaw in degrees, 0 towards -z, positive turned towards -x), as the
  /// pieces are laid: it stays the piece's own across a fork whose routes go off to the side. Optional.
  std::vector<float> Headings;

  RaceCoursePath();
  ~RaceCoursePath() override;
  RaceCoursePath(const RaceCoursePath&) = delete;
  RaceCoursePath& operator=(const RaceCoursePath&) = delete;

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

  /// The active course path of `scene` (the newest one), or nullptr.
  static const RaceCoursePath* In(const engine::Scene& scene);

  int EdgeCount() const;
  bool IsRisky(int edge) const;
  float HalfWidthAt(int point) const;
  /// Horizontal unit direction of an edge (towards the goal).
  engine::Vec3 Direction(int edge) const;
  /// Horizontal length of an edge (metres).
  float Length(int edge) const;
  /// Metres along the edge of the runner's foot point projected on it (not clamped: < 0 before its start,
  /// > Length after its end).
  float Along(int edge, const engine::Vec3& p) const;
  /// The point on the edge `along` metres from its start (clamped to the edge), with its floor height.
  engine::Vec3 PointOn(int edge, float along) const;
  float HalfWidthOn(int edge, float along) const;
  /// The course's heading (yaw, degrees) `along` metres into the edge: from Headings when given, else the
  /// edge's own direction.
  float HeadingOn(int edge, float along) const;
  /// Edges leaving the end point of `edge` (0, 1, or 2 at a fork).
  std::vector<int> Next(int edge) const;
  /// The edge ending where `edge` starts, or -1 (the first found when routes rejoin there).
  int Previous(int edge) const;
  /// The edge nearest to `p` (horizontal distance, a height difference counting three times), or -1.
  int Nearest(const engine::Vec3& p) const;
  /// Checks the data (sizes and indices); the first fault as text, empty when sound.
  std::string Fault() const;

 private:
  bool valid_ = false;
};
