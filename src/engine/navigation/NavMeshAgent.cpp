/*
 * Turns a destination into node motion by way of a point on the mesh, a Detour corridor of
 * polygons and a velocity. Placing resets the corridor to the polygon underfoot, and planning
 * fills it from there, so an agent must be placed before it can plan. Each advance first compares
 * the mesh generation and the node's transform version with the remembered ones and places the
 * agent again on a difference. It then steers at the next corner, slides along the mesh and writes
 * the node, remembering the new version so that its own write does not count as an outside move.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 16;
const Vec3 kDestinationExtents(2.0f, 4.0f, 2.0f);

// Relies on x, y and z lying next to each other as floats, the layout Detour reads and writes.
const float* F(const Vec3& v) {
  return &v.x;
}
Vec3 V(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}
}  // namespace

NavMeshAgent::NavMeshAgent() {
  // The corridor's capacity must not be below what Plan may hand to setCorridor; both use the same
  // constant.
  corridor_.init(kMaxPathPolys);
}

NavMeshAgent::~NavMeshAgent() {
  if (mesh_) mesh_->Unregister(*this);
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("speed", speed);
  v.Visit("acceleration", acceleration);
  v.Visit("angularSpeed", angularSpeed);
  v.Visit("stoppingDistance", stoppingDistance);
  v.Visit("autoBraking", autoBraking);
  v.Visit("radius", radius);
  v.Visit("height", height);
  v.Visit("baseOffset", baseOffset);
  v.Visit("areaMask", areaMask);
  v.Visit("updatePosition", updatePosition);
  v.Visit("updateRotation", updateRotation);
}

static dtQueryFilter AgentFilter(int areaMask) {
  dtQueryFilter f;
  // Keeps the low 16 bits, one per area: -1 becomes 0xFFFF and admits all sixteen areas, while 8
  // admits area 3 alone.
  f.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xFFFFu));
  f.setExcludeFlags(0);
  return f;
}

bool NavMeshAgent::Place(const Vec3& nodePosition) {
  dtNavMeshQuery* q = mesh_ ? mesh_->Query() : nullptr;
  if (!q) return false;
  const dtQueryFilter filter = AgentFilter(areaMask);
  // The search starts at the foot, not at the node: with the node at y 1.5 and baseOffset 0.5 it
  // looks around y 1.0. WriteNode adds the offset back.
  const Vec3 probe = nodePosition - Vec3(0, baseOffset, 0);
  // These are half extents; the 0.1 floor keeps the search box from going flat when height is zero
  // or negative.
  const Vec3 extents(1.0f, std::max(height, 0.1f), 1.0f);
  dtPolyRef ref = 0;
  Vec3 nearest(0.0f);
  q->findNearestPoly(F(probe), F(extents), &filter, &ref, &nearest.x);
  // Leaves before corridor and position are touched, which lets Warp fail without moving the
  // agent.
  if (!ref) return false;
  corridor_.reset(ref, F(nearest));
  position_ = nearest;
  onMesh_ = true;
  return true;
}

bool NavMeshAgent::Plan() {
  dtNavMeshQuery* q = mesh_ ? mesh_->Query() : nullptr;
  // Cleared ahead of the checks, so no early return below can leave an old path in force.
  hasPath_ = false;
  pathStatus_ = NavMeshPathStatus::Invalid;
  if (!q || !onMesh_) return false;
  const dtQueryFilter filter = AgentFilter(areaMask);
  dtPolyRef endRef = 0;
  Vec3 end(0.0f);
  q->findNearestPoly(F(destination_), F(kDestinationExtents), &filter, &endRef, &end.x);
  // Shrinks the corridor to the polygon underfoot, so a plan that fails from here on leaves no
  // stale polygons in it.
  corridor_.reset(corridor_.getFirstPoly(), F(position_));
  if (!endRef) return false;
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  const dtStatus st =
      q->findPath(corridor_.getFirstPoly(), endRef, F(position_), F(end), &filter, polys, &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  // findPath ends at the reachable polygon nearest the goal when it cannot arrive, so a different
  // last polygon means a partial path. The end point is then pulled onto that polygon, because the
  // corridor's target must lie in its last one.
  const bool partial = polys[n - 1] != endRef;
  if (partial) q->closestPointOnPoly(polys[n - 1], F(end), &end.x, nullptr);
  corridor_.setCorridor(F(end), polys, n);
  hasPath_ = true;
  pathStatus_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  destination_ = target;
  return Plan();
}

int NavMeshAgent::Corners(float* verts, unsigned char* flags, int max) const {
  dtNavMeshQuery* q = mesh_ ? mesh_->Query() : nullptr;
  if (!q || !hasPath_) return 0;
  const dtQueryFilter filter = AgentFilter(areaMask);
  dtPolyRef polys[kMaxCorners];
  return corridor_.findCorners(verts, flags, polys, std::min(max, kMaxCorners), q, &filter);
}

NavMeshPath NavMeshAgent::Path() const {
  NavMeshPath path;
  if (!hasPath_) return path;
  path.status = pathStatus_;
  path.corners.push_back(position_);
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  const int n = Corners(verts, flags, kMaxCorners);
  for (int i = 0; i < n; ++i) path.corners.push_back(V(verts + i * 3));
  // When the buffer fills before the end, or no corner is left, the target is added so that the
  // polyline still finishes there.
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) path.corners.push_back(V(corridor_.getTarget()));
  return path;
}

float NavMeshAgent::RemainingDistance() const {
  if (!hasPath_) return std::numeric_limits<float>::infinity();
  return Path().Length();
}

Vec3 NavMeshAgent::SteeringTarget() const {
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  return Corners(verts, flags, 1) > 0 ? V(verts) : position_;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  if (onMesh_) corridor_.reset(corridor_.getFirstPoly(), F(position_));
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!Place(position)) return false;
  hasPath_ = false;
  pathStatus_ = NavMeshPathStatus::Invalid;
  velocity_ = Vec3(0.0f);
  WriteNode();
  return true;
}

void NavMeshAgent::WriteNode() {
  Transform& t = GetNode()->GetTransform();
  if (updatePosition) t.SetPosition(position_ + Vec3(0, baseOffset, 0));
  seenVersion_ = t.WorldVersion();
}

void NavMeshAgent::Advance(float dt) {
  // The path flag survives a missing mesh; a later build changes the generation, which leads to
  // placing and planning again.
  if (!mesh_ || !mesh_->Query()) {
    onMesh_ = false;
    return;
  }
  Transform& t = GetNode()->GetTransform();
  if (generation_ != mesh_->Generation() || t.WorldVersion() != seenVersion_) {
    // A new mesh, or game code moved the node: stand where the node is now and plan again.
    generation_ = mesh_->Generation();
    onMesh_ = Place(t.Position());
    // Stored even when placing failed, so the search is not repeated each frame while node and
    // mesh stay unchanged.
    seenVersion_ = t.WorldVersion();
    if (hasPath_) Plan();
  }
  // Written as a negation so that a NaN time step is rejected along with zero and negative ones.
  if (!onMesh_ || !(dt > 0.0f)) return;

  Vec3 desired(0.0f);
  float toEnd = std::numeric_limits<float>::infinity();
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  int n = 0;
  // Without a path or while stopped, desired stays zero and the agent brakes at its normal
  // acceleration; toEnd stays infinite, so the step is not cut.
  if (hasPath_ && !stopped_) {
    n = Corners(verts, flags, kMaxCorners);
    // Detour drops corners closer than a centimetre: none left means the agent stands at the end.
    if (n == 0) toEnd = 0.0f;
    if (n > 0) {
      const bool endKnown = flags[n - 1] & DT_STRAIGHTPATH_END;
      float length = glm::distance(position_, V(verts));
      for (int i = 1; i < n; ++i) length += glm::distance(V(verts + (i - 1) * 3), V(verts + i * 3));
      toEnd = length - stoppingDistance;
      if (toEnd > 1e-3f) {
        float want = speed;
        // Highest speed that can still brake to zero in the distance left, v = sqrt(2·a·d): with
        // acceleration 8 and 0.25 m left it is 2 m/s. It applies only when the last corner is the
        // real end, since otherwise the length covers just part of the path.
        if (autoBraking && endKnown) want = std::min(speed, std::sqrt(2.0f * acceleration * toEnd));
        Vec3 dir = V(verts) - position_;
        // Steering is horizontal; the height comes from the mesh when the corridor moves.
        dir.y = 0.0f;
        const float len = glm::length(dir);
        if (len > 1e-5f) desired = dir / len * want;
      }
    }
  }
  Vec3 dv = desired - velocity_;
  const float maxDv = acceleration * dt;
  // Limits the change of velocity per frame: acceleration 8 over 0.05 s allows 0.4 m/s.
  if (glm::length(dv) > maxDv) dv *= maxDv / glm::length(dv);
  velocity_ += dv;
  Vec3 step = velocity_ * dt;
  // Never run past the end of the path within one frame.
  if (glm::length(step) > toEnd && toEnd >= 0.0f) {
    // Cuts a step of 0.175 m to 0.1 m when that is all that is left. The length is above toEnd and
    // so above zero, which keeps the division valid.
    step *= toEnd / glm::length(step);
    if (toEnd <= 1e-3f) velocity_ = Vec3(0.0f);
  }
  if (glm::length(step) > 0.0f) {
    const dtQueryFilter filter = AgentFilter(areaMask);
    // movePosition slides along mesh borders and may stop short of the request, so the result is
    // read back from the corridor.
    if (corridor_.movePosition(F(position_ + step), mesh_->Query(), &filter))
      position_ = V(corridor_.getPos());
  }
  if (updateRotation) {
    const Vec3 flat(velocity_.x, 0.0f, velocity_.z);
    // At very low speed the direction is unsteady or undefined, so the old heading is kept.
    if (glm::length(flat) > 0.1f) {
      const Quat target = LookRotation(flat);
      const Quat current = t.Rotation();
      const float angle = AngleBetween(current, target);
      const float maxTurn = angularSpeed * dt;
      // At 120 degrees per second and 0.05 s the cap is 6 degrees, so a 30 degree turn advances by
      // a fraction of 0.2.
      t.SetRotation(angle <= maxTurn ? target : Slerp(current, target, maxTurn / angle));
    }
  }
  WriteNode();
}

void NavMeshAgent::OnEnable() {
  mesh_ = &GetScene().GetOrAddSystem<NavMesh>();
  mesh_->Register(*this);
  generation_ = mesh_->Generation();
  // May fail when no mesh is built yet; the first build changes the generation, and Advance then
  // places the agent.
  onMesh_ = Place(GetNode()->GetTransform().Position());
  seenVersion_ = GetNode()->GetTransform().WorldVersion();
}

void NavMeshAgent::OnDisable() {
  if (mesh_) mesh_->Unregister(*this);
  // Cleared so that OnDestroy and the destructor do not unregister a second time.
  mesh_ = nullptr;
  velocity_ = Vec3(0.0f);
}

void NavMeshAgent::OnDestroy() {
  OnDisable();
}

}  // namespace engine
