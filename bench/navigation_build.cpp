// Navigation against bare Recast/Detour in the same binary: building the mesh of a 120 × 120 m arena with
// 60 obstacles (the layer: from the physics world's colliders; bare: the same triangles through the same
// Recast pipeline), and 24 agents advancing one frame (the layer's agents; bare: 24 path corridors moved
// by the same amount).
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;

// Each benchmark fills its own Arena from the same index formulas, so the layer and the bare
// library work on equal geometry. The layer's build takes the physics world itself, while
// BareBuild takes a triangle list gathered from that world's colliders before timing starts. Both
// agent benchmarks first build the mesh through the layer, and the bare one then borrows that
// mesh's query object, so Build has to come before Query. Their frame loops send all walkers back
// every 500 frames with the timer paused, which leaves only walking in the measurement.
constexpr int kObstacles = 60;
constexpr int kAgents = 24;

// Lays out 6 rows of 10, 11 m apart in x and 16 m in z: i = 59 gives x = -50 + 9 * 11 = 49 and z =
// -45 + 5 * 16 = 35. At y = 1 a 2 m high box stands on the floor.
Vec3 ObstaclePos(int i) {
  return Vec3(-50.0f + static_cast<float>(i % 10) * 11.0f, 1.0f, -45.0f + static_cast<float>(i / 10) * 16.0f);
}
// Widths cycle through 3 to 5 m and depths through 2 to 5 m, so i = 7 is 4 m by 5 m. With the
// grid's spacing this leaves gaps wide enough to walk between neighbours.
Vec3 ObstacleSize(int i) {
  return Vec3(3.0f + static_cast<float>(i % 3), 2.0f, 2.0f + static_cast<float>(i % 4));
}
// The start line runs along z = -55, from x = -55 to x = 48.5 for i = 23, in front of the first
// obstacle row and inside the floor's edge at 60.
Vec3 AgentStart(int i) {
  return Vec3(-55.0f + static_cast<float>(i) * 4.5f, 0.0f, -55.0f);
}
Vec3 AgentGoal(int i) {
  return Vec3(55.0f - static_cast<float>(i) * 4.5f, 0.0f, 55.0f);
}

// The scene holds the systems and nodes; world and mesh only point into it and are set for as long
// as the arena lives.
struct Arena {
  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  engine::NavMesh* mesh = nullptr;
  Arena() {
    world = &scene.GetOrAddSystem<engine::PhysicsWorld>();
    mesh = &scene.GetOrAddSystem<engine::NavMesh>();
    engine::Node* floor = scene.CreateNode("floor");
    // Half of the 1 m thickness below zero puts the walking surface at y = 0, the height the
    // starts and goals use.
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(120, 1, 120));
    for (int i = 0; i < kObstacles; ++i) {
      engine::Node* n = scene.CreateNode("obstacle");
      n->GetTransform().SetPosition(ObstaclePos(i));
      n->AddComponent<engine::BoxCollider>()->SetSize(ObstacleSize(i));
    }
  }
};

// The arena is made once and the same mesh object is rebuilt in each iteration. The polys counter
// is read after the loop, so the triangulation is not timed.
void BM_NavMeshBuild_Layer(benchmark::State& state) {
  Arena arena;
  for (auto _ : state)
    benchmark::DoNotOptimize(arena.mesh->Build(*arena.world, engine::NavMeshBuildSettings{}));
  state.counters["polys"] = static_cast<double>(arena.mesh->CalculateTriangulation().areas.size());
}
BENCHMARK(BM_NavMeshBuild_Layer)->Unit(benchmark::kMillisecond);

// The same pipeline written straight against Recast, from the same triangles.
bool BareBuild(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  // Default settings, the same as the layer's benchmark passes, so both builds work at equal
  // resolution.
  const engine::NavMeshBuildSettings s;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants these limits in whole cells. Height and radius round up so the agent never gets
  // too little room, climb rounds down so it never steps too high: a radius of 0.5 with cells of
  // 0.2 would be 2.5, hence 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give a region's edge length in cells and Recast wants an area, hence the square.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  // Six is also the most vertices Detour accepts per polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const int nv = static_cast<int>(vertices.size()), nt = static_cast<int>(indices.size() / 3);
  // Passing the address of the first x reads the vector as one run of floats, which needs Vec3 to
  // be three packed floats and the list to hold at least one vertex.
  rcCalcBounds(&vertices[0].x, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  rcContext ctx(false);
  // Zero is Recast's unwalkable area. The marking below changes only triangles within the slope
  // limit, so steep ones keep the zero.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, &vertices[0].x, nv, indices.data(), nt, areas.data());
  rcHeightfield* hf = rcAllocHeightfield();
  rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  rcRasterizeTriangles(&ctx, &vertices[0].x, nv, indices.data(), areas.data(), nt, *hf, cfg.walkableClimb);
  // This filter can make spans walkable again, so it runs before the ledge filter, whose result it
  // would otherwise undo.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
  rcFreeHeightField(hf);
  // Pulls the walkable area back from walls by the agent's radius, so a path can later be followed
  // as a point. It must happen before the regions are cut from that area.
  rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  // The region builder grows its regions from these distances, so they have to exist first.
  rcBuildDistanceField(&ctx, *chf);
  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  rcContourSet* cset = rcAllocContourSet();
  rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  // Detour's query filter passes only polygons with an included flag; left at zero they would all
  // be blocked.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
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
  // Detour takes these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  const bool ok = dtCreateNavMeshData(&params, &data, &size);
  dtNavMesh* mesh = dtAllocNavMesh();
  // The flag hands data over to the mesh, which releases it in dtFreeNavMesh. When creation fails
  // there is no tile to add and the empty mesh is simply freed.
  if (ok) mesh->init(data, size, DT_TILE_FREE_DATA);
  dtFreeNavMesh(mesh);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  return ok;
}

void BM_NavMeshBuild_BareRecast(benchmark::State& state) {
  Arena arena;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  // Gathered once outside the loop, so only the Recast and Detour work is timed.
  for (const engine::Collider* c : arena.world->Colliders()) c->AppendWorldTriangles(vertices, indices);
  for (auto _ : state) benchmark::DoNotOptimize(BareBuild(vertices, indices));
}
BENCHMARK(BM_NavMeshBuild_BareRecast)->Unit(benchmark::kMillisecond);

void BM_AgentsFrame_Layer(benchmark::State& state) {
  Arena arena;
  arena.mesh->Build(*arena.world, engine::NavMeshBuildSettings{});
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    engine::Node* n = arena.scene.CreateNode("agent");
    n->GetTransform().SetPosition(AgentStart(i));
    auto* a = n->AddComponent<engine::NavMeshAgent>();
    // At 0.02 s per frame this is 0.24 m, the step length the bare walkers use.
    a->speed = 12.0f;
    a->SetDestination(AgentGoal(i));
    agents.push_back(a);
  }
  int frame = 0;
  for (auto _ : state) {
    arena.mesh->UpdateAgents(0.02f);
    // 500 frames are 10 s, or at most 120 m at this speed. Start and goal lines are 110 m apart,
    // so the agents restart about when the shortest routes end instead of standing at their goals.
    if (++frame % 500 == 0) {
      state.PauseTiming();
      // Everyone is back at the start before the first new destination is set.
      for (int i = 0; i < kAgents; ++i) agents[static_cast<size_t>(i)]->Warp(AgentStart(i));
      for (int i = 0; i < kAgents; ++i) agents[static_cast<size_t>(i)]->SetDestination(AgentGoal(i));
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AgentsFrame_Layer)->Unit(benchmark::kMicrosecond);

// Does by hand what a moving agent needs at least: find the next corners, step towards the first,
// update the corridor. It contains no avoidance between walkers and writes no node positions.
void BM_AgentsFrame_BareDetour(benchmark::State& state) {
  Arena arena;
  arena.mesh->Build(*arena.world, engine::NavMeshBuildSettings{});
  dtNavMeshQuery* q = arena.mesh->Query();
  dtQueryFilter filter;
  // Half extents, so the nearest polygon is searched in a box of 2 by 4 by 2 m around the point.
  const float ext[3] = {1, 2, 1};
  // A corridor owns its path buffer, so each walker is held by pointer and stays in place while
  // the vector grows.
  struct Walker {
    dtPathCorridor corridor;
  };
  std::vector<std::unique_ptr<Walker>> walkers;
  auto reset = [&](Walker& w, int i) {
    const Vec3 s = AgentStart(i), g = AgentGoal(i);
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    q->findNearestPoly(&s.x, ext, &filter, &a, pa);
    q->findNearestPoly(&g.x, ext, &filter, &b, pb);
    dtPolyRef path[256];
    int n = 0;
    q->findPath(a, b, pa, pb, &filter, path, &n, 256);
    // reset sets the position with a one-polygon path; setCorridor then puts in the target and the
    // full path but leaves the position alone, so both calls are needed in this order.
    w.corridor.reset(a, pa);
    w.corridor.setCorridor(pb, path, n);
  };
  for (int i = 0; i < kAgents; ++i) {
    walkers.push_back(std::make_unique<Walker>());
    // Allocates the path buffer, which must precede reset. The capacity equals the limit given to
    // findPath, so a full result still fits.
    walkers.back()->corridor.init(256);
    reset(*walkers.back(), i);
  }
  int frame = 0;
  for (auto _ : state) {
    for (auto& w : walkers) {
      float corners[16 * 3];
      unsigned char flags[16];
      dtPolyRef polys[16];
      const int n = w->corridor.findCorners(corners, flags, polys, 16, q, &filter);
      // No corner ahead means the walker has arrived.
      if (n == 0) continue;
      const float* p = w->corridor.getPos();
      float d[3] = {corners[0] - p[0], 0, corners[2] - p[2]};
      const float len = std::sqrt(d[0] * d[0] + d[2] * d[2]);
      // Keeps the division below away from a zero length.
      if (len < 1e-5f) continue;
      // Capped at the corner so it is not overshot: 3 m away the walker moves 0.24 m, 0.1 m away
      // it moves 0.1 m.
      const float stepLen = std::min(len, 12.0f * 0.02f);
      const float next[3] = {p[0] + d[0] / len * stepLen, p[1], p[2] + d[2] / len * stepLen};
      // Slides the position along the mesh, trims the corridor to match and takes the height from
      // the surface, which is why the step itself is horizontal.
      w->corridor.movePosition(next, q, &filter);
    }
    if (++frame % 500 == 0) {
      state.PauseTiming();
      for (int i = 0; i < kAgents; ++i) reset(*walkers[static_cast<size_t>(i)], i);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AgentsFrame_BareDetour)->Unit(benchmark::kMicrosecond);

}  // namespace
