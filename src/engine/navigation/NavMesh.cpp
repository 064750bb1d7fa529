/*
 * Builds a single-tile walkable surface from triangles with Recast and answers position, path and
 * ray queries on it with Detour. The physics overload of Build gathers collider triangles and
 * passes them to the triangle overload, which puts the new mesh in place only after each step has
 * succeeded. Queries snap their points to the nearest polygon first and filter polygons by area
 * bits. Agents register themselves here and are advanced after the scene's sequences. The
 * generation number changes with each successful build and each Clear, so a holder of polygon
 * references can tell that they are stale.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Caps both the polygons of a corridor and the corners of a path; a longer route comes back as
// partial.
constexpr int kMaxPathPolys = 512;
// Size of the node pool for Detour's path search; a search that uses it up returns the best
// partial route it has.
constexpr int kQueryNodes = 4096;

// Recast and Detour objects come from the libraries' own allocators and must go back through the
// matching free function. Held this way, they are released on each early return of Build.
struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
  void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
  void operator()(rcContourSet* c) const { rcFreeContourSet(c); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* d) const { rcFreePolyMeshDetail(d); }
};
template <class T>
using Owned = std::unique_ptr<T, NavMeshDeleter>;

// The libraries read points as float[3], which relies on Vec3 being three floats in a row; Build
// passes a whole vertex array this way.
const float* F(const Vec3& v) {
  return &v.x;
}

dtQueryFilter FilterFor(uint32_t areaMask) {
  dtQueryFilter f;
  // Build gives a polygon of area n the flag 1 << n, so the mask 0b101 admits areas 0 and 2. Flags
  // are 16 bits wide, hence the cut to the low half.
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
  f.setExcludeFlags(0);
  return f;
}

std::string Fmt(const Vec3& v) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace

float NavMeshPath::Length() const {
  float total = 0.0f;
  // Corners (0,0,0), (3,0,4), (3,0,6) give 5 + 2 = 7; with fewer than two corners the loop doesn't
  // run and the length is 0.
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

struct NavMesh::Impl {
  Owned<dtNavMesh> mesh;
  // Declared after the mesh so that it is destroyed first, because the query keeps a pointer to
  // the mesh.
  Owned<dtNavMeshQuery> query;
  NavMeshBuildSettings settings;
  const PhysicsWorld* source = nullptr;
  uint32_t generation = 0;
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};
  int polyCount = 0;
  int vertCount = 0;
  int detailTriCount = 0;
  std::vector<NavMeshAgent*> agents;

  const dtMeshTile* Tile() const {
    if (!mesh) return nullptr;
    // The const reference selects Detour's public getTile; its non-const overload is private.
    const dtNavMesh& m = *mesh;
    // Free slots have no header, so the first tile with one is the tile that Build added.
    for (int i = 0; i < m.getMaxTiles(); ++i)
      if (const dtMeshTile* t = m.getTile(i); t && t->header) return t;
    return nullptr;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
  // Agents may outlive the mesh, so their back pointers are cleared here.
  for (NavMeshAgent* a : impl_->agents) a->mesh_ = nullptr;
}

bool NavMesh::Build(const PhysicsWorld& world, const NavMeshBuildSettings& settings) {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::vector<int> areas;
  for (const Collider* c : world.Colliders()) {
    // Triggers don't block anything, and colliders on a rigid body count only when the settings
    // ask for them.
    if (c->isTrigger || (c->AttachedRigidBody() && !settings.includeBodies)) continue;
    const int layer = c->GetNode()->Layer();
    if (!((settings.layerMask >> layer) & 1u)) continue;
    const size_t before = indices.size();
    try {
      c->AppendWorldTriangles(vertices, indices);
    } catch (const std::exception& e) {
      Log::Error("navigation mesh: collider on '{}' skipped: {}", c->GetNode()->Path(), e.what());
      continue;
    }
    // One area per triangle just added, taken from the collider's layer: 12 new indices make 4
    // entries. This keeps areas in step with indices, which the other overload checks.
    areas.insert(areas.end(), (indices.size() - before) / 3, settings.layerAreas[static_cast<size_t>(layer)]);
  }
  if (!Build(vertices, indices, areas, settings)) return false;
  // Set after the call, because the triangle overload clears it. The world is not owned and must
  // still be alive when Rebuild is called.
  impl_->source = &world;
  return true;
}

bool NavMesh::Rebuild() {
  QV_CHECK(impl_->source, "navigation mesh: Rebuild before any Build from a physics world");
  // A copy, because Build writes impl_->settings while its own parameter is still a reference.
  const NavMeshBuildSettings settings = impl_->settings;
  return Build(*impl_->source, settings);
}

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                    const std::vector<int>& areas, const NavMeshBuildSettings& s) {
  auto fail = [](const std::string& why) {
    Log::Error("navigation mesh not built: {}", why);
    return false;
  };
  if (indices.empty() || indices.size() % 3 != 0) return fail("no source triangles");
  if (!areas.empty() && areas.size() * 3 != indices.size()) return fail("one area per triangle is needed");
  // Written as negated comparisons so that NaN is turned away for the cell sizes and the height as
  // well.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f)
    return fail("cell sizes and agent height must be positive");
  const int ntris = static_cast<int>(indices.size() / 3);
  const int nverts = static_cast<int>(vertices.size());
  // With at least one index and each below nverts, there is at least one vertex, so vertices[0]
  // further down exists.
  for (int i : indices)
    if (i < 0 || i >= nverts) return fail("triangle index " + std::to_string(i) + " out of range");

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast counts in cells. Height and radius round up so that clearance is never less than asked,
  // and climb rounds down so that no higher step is allowed. With 0.5 high cells, a height of 1.9
  // becomes 4 cells and a climb of 0.9 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give a side length in cells and Recast wants an area: a size of 8 becomes 64
  // cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch * 1.0f;
  const float* verts = F(vertices[0]);
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Per-triangle areas: Recast's area 0 means "not walkable", so ours are stored one up until the end.
  std::vector<unsigned char> triAreas(static_cast<size_t>(ntris), RC_NULL_AREA);
  const float walkableCos = std::cos(cfg.walkableSlopeAngle * kDeg2Rad);
  for (int t = 0; t < ntris; ++t) {
    const int area = areas.empty() ? 0 : areas[static_cast<size_t>(t)];
    // Tested before the range check so that this marker is accepted whatever its value. The
    // triangle keeps RC_NULL_AREA but is still rasterized, so it can block the space it fills.
    if (area == NavMeshBuildSettings::kNotWalkable) continue;
    if (area < 0 || area > 15) return fail("area " + std::to_string(area) + " outside 0..15");
    const Vec3& a = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3])];
    const Vec3& b = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 1])];
    const Vec3& c = vertices[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 2])];
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The normal's y part is the cosine of the tilt: at a 45 degree limit the bound is 0.707, so a
    // 30 degree slope (0.866) passes. A triangle wound to face down has a negative y and fails
    // under such a limit, and one without area has no normal and stays unwalkable.
    if (len > 0.0f && n.y / len > walkableCos)
      triAreas[static_cast<size_t>(t)] = static_cast<unsigned char>(area + 1);
  }

  rcContext ctx(false);
  Owned<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), triAreas.data(), ntris, *hf,
                            cfg.walkableClimb))
    return fail("rasterization");
  // These filters correct which spans are walkable and must run before the compact heightfield,
  // which takes over walkable spans only.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("compact heightfield");
  // Nothing later reads it, so its memory is freed before the remaining steps allocate theirs.
  hf.reset();
  // Pulls the surface back from walls and edges by the agent radius, so a path can treat the agent
  // as a point. It has to come before the distance field, which the region step relies on.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  Owned<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
  Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  if (pmesh->npolys == 0) return fail("no walkable surface");
  // Polygons refer to vertices by 16-bit index, and Detour refuses a tile with this many.
  if (pmesh->nverts >= 0xFFFF) return fail("too many vertices for one tile");

  for (int i = 0; i < pmesh->npolys; ++i) {
    // A stored 3 becomes area 2 with flag 4, the bit FilterFor tests. Unwalkable cells form no
    // polygons, so the result doesn't drop below 0, and the highest area, 15, still fits the
    // 16-bit flags.
    const int area = pmesh->areas[i] - 1;  // back to our area index
    pmesh->areas[i] = static_cast<unsigned char>(area);
    pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets nearest-polygon searches avoid testing each polygon of the tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour data");
  Owned<dtNavMesh> mesh(dtAllocNavMesh());
  // With this flag the mesh owns the data once init succeeds and frees it with the tile. If
  // allocation or init fails, the data still belongs to this function and is freed below.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour mesh");
  }
  Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return fail("Detour query");

  Impl& m = *impl_;
  // The query is replaced first, so the old one is gone before the mesh it points to. No member is
  // touched above this point, so a failed build leaves the previous mesh usable.
  m.query = std::move(query);
  m.mesh = std::move(mesh);
  m.settings = s;
  // A mesh made from plain triangles has no world to rebuild from; the physics overload fills this
  // in again.
  m.source = nullptr;
  m.boundsMin = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
  m.boundsMax = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
  m.polyCount = pmesh->npolys;
  m.vertCount = pmesh->nverts;
  m.detailTriCount = dmesh->ntris;
  ++m.generation;
  return true;
}

void NavMesh::Clear() {
  // Query before mesh, for the same reason as in Build. Settings, source and agents stay, so
  // Rebuild still works afterwards.
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->polyCount = impl_->vertCount = impl_->detailTriCount = 0;
  ++impl_->generation;
}

bool NavMesh::IsBuilt() const {
  return impl_->mesh != nullptr;
}
uint32_t NavMesh::Generation() const {
  return impl_->generation;
}
const NavMeshBuildSettings& NavMesh::Settings() const {
  return impl_->settings;
}
dtNavMeshQuery* NavMesh::Query() const {
  return impl_->query.get();
}
const std::vector<NavMeshAgent*>& NavMesh::Agents() const {
  return impl_->agents;
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit* hit, float maxDistance,
                             uint32_t areaMask) const {
  if (!impl_->query || !(maxDistance > 0.0f)) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  // Detour searches a box with this half size, whose corners reach beyond maxDistance. For a limit
  // of 1, a point 0.8 away on both x and z lies in the box but 1.13 off, and the distance test
  // below rejects it.
  const Vec3 extents(maxDistance);
  dtPolyRef ref = 0;
  Vec3 nearest(0.0f);
  impl_->query->findNearestPoly(F(source), F(extents), &filter, &ref, &nearest.x);
  if (!ref) return false;
  const float d = glm::distance(source, nearest);
  if (d > maxDistance) return false;
  if (hit) {
    unsigned char area = 0;
    // The area is reported as a mask bit, in the same form as areaMask.
    impl_->mesh->getPolyArea(ref, &area);
    *hit = NavMeshHit{nearest, d, 1u << area, true};
  }
  return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavMeshPath& path) const {
  // Cleared first, so a failed call never leaves the corners of an earlier path.
  path = NavMeshPath{};
  dtNavMeshQuery* q = impl_->query.get();
  if (!q) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  // End points may lie up to 1 unit off the mesh sideways and one agent height above or below it.
  const Vec3 extents(1.0f, impl_->settings.agentHeight, 1.0f);
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start(0.0f), end(0.0f);
  q->findNearestPoly(F(from), F(extents), &filter, &startRef, &start.x);
  q->findNearestPoly(F(to), F(extents), &filter, &endRef, &end.x);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus st = q->findPath(startRef, endRef, F(start), F(end), &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  // A corridor cut off at kMaxPathPolys also ends short of endRef, so comparing the last polygon
  // catches that case as well as an unreachable target.
  const bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  // Moves the end onto the last polygon reached, so the corners stop there instead of heading for
  // the real target.
  if (partial) q->closestPointOnPoly(polys[npolys - 1], F(end), &end.x, nullptr);
  std::vector<float> corners(static_cast<size_t>(kMaxPathPolys) * 3);
  int ncorners = 0;
  // Pulls the polygon corridor tight into corner points. The buffer has room for kMaxPathPolys
  // corners of three floats each.
  q->findStraightPath(F(start), F(end), polys, npolys, corners.data(), nullptr, nullptr, &ncorners,
                      kMaxPathPolys);
  for (int i = 0; i < ncorners; ++i)
    path.corners.emplace_back(corners[static_cast<size_t>(i) * 3], corners[static_cast<size_t>(i) * 3 + 1],
                              corners[static_cast<size_t>(i) * 3 + 2]);
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit* hit, uint32_t areaMask) const {
  dtNavMeshQuery* q = impl_->query.get();
  if (!q) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  const Vec3 extents(1.0f, impl_->settings.agentHeight, 1.0f);
  dtPolyRef startRef = 0;
  Vec3 start(0.0f);
  q->findNearestPoly(F(from), F(extents), &filter, &startRef, &start.x);
  if (!startRef) {
    // A start with no polygon nearby counts as blocked on the spot, at distance 0.
    if (hit) *hit = NavMeshHit{from, 0.0f, 0, true};
    return true;
  }
  float t = 0.0f;
  Vec3 normal(0.0f);
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  q->raycast(startRef, F(start), F(to), &filter, &t, &normal.x, polys, &npolys, kMaxPathPolys);
  // Detour leaves t at a huge value when the ray meets no wall, and otherwise gives the fraction
  // of the way covered.
  const bool blocked = t <= 1.0f;
  if (hit) {
    // From x = 2 to x = 10 with t = 0.25, the hit lies at x = 4.
    Vec3 p = blocked ? start + (to - start) * t : to;
    if (npolys > 0) {
      float h = p.y;
      // Detour's ray ignores height, so y is taken from the last polygon crossed; if that lookup
      // fails, the y computed above stays.
      if (dtStatusSucceed(q->getPolyHeight(polys[npolys - 1], F(p), &h))) p.y = h;
    }
    *hit = NavMeshHit{p, glm::distance(start, p), 0, blocked};
  }
  return blocked;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() const {
  NavMeshTriangulation out;
  const dtMeshTile* tile = impl_->Tile();
  if (!tile) return out;
  // The output lists the polygon vertices first and the detail vertices after them, so detail
  // indices are shifted by this count.
  const int baseVerts = tile->header->vertCount;
  for (int i = 0; i < baseVerts; ++i)
    out.vertices.emplace_back(tile->verts[i * 3], tile->verts[i * 3 + 1], tile->verts[i * 3 + 2]);
  for (int i = 0; i < tile->header->detailVertCount; ++i)
    out.vertices.emplace_back(tile->detailVerts[i * 3], tile->detailVerts[i * 3 + 1],
                              tile->detailVerts[i * 3 + 2]);
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& p = tile->polys[i];
    if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
    const dtPolyDetail& pd = tile->detailMeshes[i];
    for (int j = 0; j < pd.triCount; ++j) {
      // Each detail triangle takes four bytes: three vertex numbers and one of edge flags, which
      // is not used here.
      const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
      for (int k = 0; k < 3; ++k) {
        const int v = t[k];
        // Numbers below the polygon's vertex count mean its own corners, the rest its extra detail
        // vertices. With 100 base vertices, vertBase 8 and 5 corners, number 6 becomes 100 + 8 + 1
        // = 109.
        out.indices.push_back(
            v < p.vertCount ? p.verts[v] : baseVerts + static_cast<int>(pd.vertBase) + (v - p.vertCount));
      }
      // One area per triangle, so areas stays a third as long as indices.
      out.areas.push_back(p.getArea());
    }
  }
  return out;
}

std::string NavMesh::Describe() const {
  const Impl& m = *impl_;
  // Agents can be registered before a build, so they are counted here too.
  if (!m.mesh) return fmt::format("navmesh: not built, {} agents\n", m.agents.size());
  std::string out = fmt::format(
      "navmesh: {} polygons, {} vertices, {} detail triangles, bounds {} - {}, cell {:.2f} x {:.2f}, agent "
      "radius "
      "{:.2f} height {:.2f}, generation {}\n",
      m.polyCount, m.vertCount, m.detailTriCount, Fmt(m.boundsMin), Fmt(m.boundsMax), m.settings.cellSize,
      m.settings.cellHeight, m.settings.agentRadius, m.settings.agentHeight, m.generation);
  out += fmt::format("agents: {}\n", m.agents.size());
  for (const NavMeshAgent* a : m.agents)
    out +=
        fmt::format("  {} pos {} {}{} remaining {:.2f}\n", a->GetNode()->Path(),
                    Fmt(a->GetNode()->GetTransform().Position()), a->IsOnNavMesh() ? "on-mesh" : "off-mesh",
                    a->HasPath() ? " path" : "", a->RemainingDistance());
  return out;
}

void NavMesh::OnAfterSequences(Scene&) {
  // Scaled time, so agents stand still at time scale 0.
  UpdateAgents(Time::DeltaTime());
}

void NavMesh::UpdateAgents(float seconds) {
  // Index walk: an agent's node may be disabled by nothing here, but keep the loop safe against registration.
  for (size_t i = 0; i < impl_->agents.size(); ++i) impl_->agents[i]->Advance(seconds);
}

void NavMesh::Register(NavMeshAgent& agent) {
  // Registering twice has no effect; a second entry would advance the agent twice per frame.
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) == impl_->agents.end())
    impl_->agents.push_back(&agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  std::erase(impl_->agents, &agent);
}

}  // namespace engine
