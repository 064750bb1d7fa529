// Navigation mesh building from colliders, path queries and agents walking them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::test {
namespace {

// A 40 × 40 m floor with a 20 m wall across its middle (z = 0, x from −10 to 10).
class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() {
    // The time scale is set through a static call and not through the scene, so a value left by
    // another test has to be put back before frames run.
    Time::SetTimeScale(1.0f);
    // The centre at y = -0.5 with height 1 puts the floor's top at y = 0; the wall then stands on
    // it from y = 0 to 3 and covers z from -0.5 to 0.5. No mesh is built here, so that a test can
    // add its own colliders first.
    Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Floor");
    wall = Box("wall", Vec3(0, 1.5f, 0), Vec3(20, 3, 1), "Default");
  }

  Node* Box(const std::string& name, const Vec3& pos, const Vec3& size, const char* layer) {
    Node* n = scene.CreateNode(name);
    n->SetLayer(Layers::Require(layer));
    n->GetTransform().SetPosition(pos);
    n->AddComponent<BoxCollider>()->SetSize(size);
    return n;
  }

  bool BuildMesh(NavMeshBuildSettings s = {}) {
    return Mesh().Build(scene.GetOrAddSystem<PhysicsWorld>(), s);
  }
  NavMesh& Mesh() { return scene.GetOrAddSystem<NavMesh>(); }

  // The node is placed before the component is added, because tests ask the agent for its place on
  // the mesh straight away, without running a frame.
  NavMeshAgent* Agent(const Vec3& pos) {
    Node* n = scene.CreateNode("agent");
    n->GetTransform().SetPosition(pos);
    return n->AddComponent<NavMeshAgent>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(0.02f);
  }

  // Tests the wall's bare footprint and ignores height; the agent radius is not added, so this is
  // a looser limit than the mesh itself keeps.
  static bool InWall(const Vec3& p) { return std::abs(p.x) < 10.0f && std::abs(p.z) < 0.5f; }

  Scene scene;
  Node* wall = nullptr;
};

TEST_F(NavigationTest, PathGoesAroundTheObstacle) {
  ASSERT_TRUE(BuildMesh());
  NavMeshPath path;
  ASSERT_TRUE(Mesh().CalculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // The straight line from start to end crosses the wall, so a valid path needs at least one
  // corner between its two ends.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -5.0f, 0.2f);
  EXPECT_NEAR(path.corners.back().z, 5.0f, 0.2f);
  // Around one end of the wall, kept off it by the agent radius: at least 2 × hypot(10, 5).
  EXPECT_GT(path.Length(), 2.0f * std::hypot(10.0f, 5.0f));
  // The upper bound allows for passing the wall's end at x = 11.5 plus 1 m of slack: 2 × 12.54 + 1
  // is about 26.1 m, against a lower bound of about 22.4 m. A needless detour would exceed it.
  EXPECT_LT(path.Length(), 2.0f * std::hypot(11.5f, 5.0f) + 1.0f);
  // The first and last corners are the end points at x = 0, so only those between them have to lie
  // beyond the wall's ends.
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].x), 10.0f);
}

TEST_F(NavigationTest, AgentWalksThePathAtItsSpeedAndStopsAtTheDestination) {
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(0, 0, -5));
  agent->speed = 6.0f;
  agent->acceleration = 20.0f;
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 5)));
  EXPECT_TRUE(agent->HasPath());
  const float start = agent->RemainingDistance();
  Vec3 last = agent->GetNode()->GetTransform().Position();
  float previousRemaining = start;
  // 300 frames of 0.02 s are 6 s, enough for 36 m at full speed; the path is at most about 26 m,
  // which leaves time for speeding up and braking.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    const Vec3 p = agent->GetNode()->GetTransform().Position();
    ASSERT_FALSE(InWall(p)) << "frame " << i;
    // One frame may cover at most 6 × 0.02 = 0.12 m. Height is left out because the mesh surface
    // may step up or down by a little under the agent.
    ASSERT_LE(glm::length(Vec2(p.x - last.x, p.z - last.z)), 6.0f * 0.02f + 1e-3f) << "frame " << i;
    // Remaining distance may not grow from one frame to the next, which would reveal an agent
    // turning back or replanning a longer way.
    ASSERT_LE(agent->RemainingDistance(), previousRemaining + 1e-3f) << "frame " << i;
    previousRemaining = agent->RemainingDistance();
    last = p;
  }
  EXPECT_LT(glm::length(Vec2(last.x, last.z - 5.0f)), 0.1f);
  EXPECT_NEAR(last.y, 0.0f, 0.25f) << "on the floor, within a voxel of its top";
  EXPECT_LT(agent->RemainingDistance(), 0.1f);
  EXPECT_LT(glm::length(agent->Velocity()), 1e-3f) << "automatic braking ends at rest";
  // The end points are 10 m apart in a straight line, so a start value above 20 shows that the
  // distance is measured along the path round the wall.
  EXPECT_GT(start, 20.0f);
}

TEST_F(NavigationTest, UnreachableIslandGivesAPartialPath) {
  Box("island", Vec3(-12, 1, 12), Vec3(6, 2, 6), "Floor");  // 2 m up: far above the 0.4 m climb
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(10, 0, 12));
  // A destination that cannot be reached is still accepted; the caller has to read PathStatus to
  // learn that the path stops short.
  ASSERT_TRUE(agent->SetDestination(Vec3(-12, 2, 12)));
  EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
  const Vec3 end = agent->Path().corners.back();
  EXPECT_LT(end.y, 0.5f) << "the path ends on the floor, at the foot of the island";
  // The island reaches 3 m from its centre to each side, so a path end at its foot, kept off by
  // the agent radius, falls well within 5 m of the centre.
  EXPECT_LT(glm::length(Vec2(end.x + 12.0f, end.z - 12.0f)), 5.0f);
}

TEST_F(NavigationTest, AgentTurnsTowardsItsWayAtItsAngularSpeed) {
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(-15, 0, -15));  // facing +z
  agent->angularSpeed = 90.0f;
  agent->acceleration = 100.0f;
  ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, -15)));  // towards +x
  const Quat start = agent->GetNode()->GetTransform().Rotation();
  Frames(1);
  // 90 degrees per second over one 0.02 s frame is 1.8 degrees.
  EXPECT_NEAR(AngleBetween(start, agent->GetNode()->GetTransform().Rotation()), 1.8f, 0.05f);
  // The quarter turn takes 50 frames at 1.8 degrees each; 61 in total leave room for it to finish
  // and show that it does not overshoot.
  Frames(60);
  const Vec3 forward = agent->GetNode()->GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
}

TEST_F(NavigationTest, StopHoldsTheAgentAndResumeGoesOn) {
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(-15, 0, -15));
  agent->acceleration = 1000.0f;  // stops at once
  ASSERT_TRUE(agent->SetDestination(Vec3(-15, 0, 15)));
  Frames(10);
  agent->Stop();
  // The two frames let the remaining speed run out before the resting position is recorded.
  Frames(2);
  const Vec3 held = agent->GetNode()->GetTransform().Position();
  Frames(20);
  // Exact equality on purpose: a stopped agent may not creep, not even by a rounding error.
  EXPECT_EQ(agent->GetNode()->GetTransform().Position(), held);
  EXPECT_TRUE(agent->HasPath());
  agent->Resume();
  Frames(20);
  EXPECT_GT(agent->GetNode()->GetTransform().Position().z, held.z + 1.0f);
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  // Without a path the remaining distance is infinite and not 0, so a test such as "distance below
  // 0.1" does not mistake an idle agent for one that has arrived.
  EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
}

TEST_F(NavigationTest, WarpPlacesOnTheMeshOrRefusesFarFromIt) {
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(-15, 0, -15));
  ASSERT_TRUE(agent->SetDestination(Vec3(15, 0, 15)));
  EXPECT_TRUE(agent->Warp(Vec3(12, 0.5f, 12)));
  EXPECT_FALSE(agent->HasPath()) << "a warp drops the path";
  const Vec3 p = agent->GetNode()->GetTransform().Position();
  EXPECT_NEAR(p.x, 12.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 0.25f) << "snapped down to the surface";
  // The floor ends at 20 on both axes, so this point has no mesh anywhere near it.
  EXPECT_FALSE(agent->Warp(Vec3(100, 0, 100)));
  EXPECT_EQ(agent->GetNode()->GetTransform().Position(), p) << "a failed warp leaves the agent";
  EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavigationTest, NodeMovedOffTheMeshIsDetectedAndCannotPlan) {
  ASSERT_TRUE(BuildMesh());
  NavMeshAgent* agent = Agent(Vec3(-15, 0, -15));
  Frames(1);
  // The transform is written directly, not through Warp, so the agent learns of the move in its
  // next frame. That is why a frame runs before IsOnNavMesh is read.
  agent->GetNode()->GetTransform().SetPosition(Vec3(0, -50, 0));  // fell below the arena
  Frames(1);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(15, 0, 15)));
  EXPECT_EQ(agent->GetNode()->GetTransform().Position(), Vec3(0, -50, 0))
      << "an off-mesh agent does not move";
  // Coming back needs no Warp either: one frame near the mesh is enough for the agent to plan
  // again.
  agent->GetNode()->GetTransform().SetPosition(Vec3(5, 0, 5));
  Frames(1);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination(Vec3(15, 0, 15)));
}

TEST_F(NavigationTest, ExcludedAreaIsWalkedAround) {
  // A low strip across the left of the floor (x < 10) on the layer mapped to area 3.
  Box("strip", Vec3(-5, 0.05f, 8), Vec3(30, 0.1f, 2), "MoveFloor");
  NavMeshBuildSettings s;
  // The array is indexed by layer number and holds the area that colliders on that layer produce.
  s.layerAreas[static_cast<size_t>(Layers::Require("MoveFloor"))] = 3;
  ASSERT_TRUE(BuildMesh(s));
  NavMeshHit hit;
  ASSERT_TRUE(Mesh().SamplePosition(Vec3(-5, 0.1f, 8), &hit, 1.0f));
  // Area masks carry one bit per area: area 3 is 1 << 3 = 8, and ~8 below therefore allows all
  // areas but this one.
  EXPECT_EQ(hit.mask, 8u) << "the strip is area 3";
  NavMeshPath all, avoiding;
  ASSERT_TRUE(Mesh().CalculatePath(Vec3(-15, 0, 5), Vec3(-15, 0, 12), NavMesh::kAllAreas, all));
  ASSERT_TRUE(Mesh().CalculatePath(Vec3(-15, 0, 5), Vec3(-15, 0, 12), ~8u, avoiding));
  // From z = 5 to 12 is 7 m, and the strip is only 0.1 m high, well under the climb limit, so it
  // adds next to nothing.
  EXPECT_LT(all.Length(), 7.5f) << "straight over the strip";
  EXPECT_EQ(avoiding.status, NavMeshPathStatus::Complete);
  // The strip runs from x = -20, the floor's left edge, to x = 10, which leaves one way round.
  // From x = -15 that is 25 m across and 25 m back.
  EXPECT_GT(avoiding.Length(), 2.0f * 25.0f) << "round the strip's right end at x = 10";
  NavMeshAgent* agent = Agent(Vec3(-15, 0, 5));
  agent->areaMask = ~8;
  agent->speed = 10.0f;
  ASSERT_TRUE(agent->SetDestination(Vec3(-15, 0, 12)));
  // 600 frames are 12 s, or up to 120 m at speed 10, more than twice the way round.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const Vec3 p = agent->GetNode()->GetTransform().Position();
    // The strip covers z from 7 to 9 and ends at x = 10; the check is drawn in by 0.1 m and 0.5 m
    // so that walking along its edge does not count as stepping on it.
    ASSERT_FALSE(p.x < 9.5f && std::abs(p.z - 8.0f) < 0.9f) << "stepped on the strip at frame " << i;
  }
  EXPECT_LT(agent->RemainingDistance(), 0.1f);
}

TEST_F(NavigationTest, BodiesAreLeftOutOfTheMeshUnlessAsked) {
  // A runner standing in an open spot of the floor must not carve a hole the other agents walk around.
  Node* runner = Box("runner", Vec3(-15, 1, 10), Vec3(1, 2, 1), "Ai");
  runner->AddComponent<RigidBody>()->SetKinematic(true);
  ASSERT_TRUE(BuildMesh());
  NavMeshHit hit;
  // The search radius of 0.3 m is smaller than the runner's half width of 0.5 m, so a hole carved
  // by its box could not be bridged by mesh beside it. The same query fails below once bodies are
  // included.
  ASSERT_TRUE(Mesh().SamplePosition(Vec3(-15, 0, 10), &hit, 0.3f));
  NavMeshBuildSettings s;
  s.includeBodies = true;
  ASSERT_TRUE(BuildMesh(s));
  EXPECT_FALSE(Mesh().SamplePosition(Vec3(-15, 0, 10), &hit, 0.3f));
}

TEST_F(NavigationTest, TriangulationCoversTheWalkableFloor) {
  ASSERT_TRUE(BuildMesh());
  const NavMeshTriangulation tri = Mesh().CalculateTriangulation();
  ASSERT_FALSE(tri.indices.empty());
  ASSERT_EQ(tri.indices.size() % 3, 0u);
  // Indices come in threes, one triangle each, and the areas array has one entry per triangle, not
  // per vertex.
  ASSERT_EQ(tri.areas.size(), tri.indices.size() / 3);
  float area = 0.0f;
  for (size_t i = 0; i < tri.indices.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) ASSERT_LT(static_cast<size_t>(tri.indices[i + k]), tri.vertices.size());
    const Vec3& a = tri.vertices[static_cast<size_t>(tri.indices[i])];
    const Vec3& b = tri.vertices[static_cast<size_t>(tri.indices[i + 1])];
    const Vec3& c = tri.vertices[static_cast<size_t>(tri.indices[i + 2])];
    if (a.y > 0.5f) continue;  // the wall's top is a walkable island of its own
    // Half the length of the cross product of two edges is the triangle's area, whichever way it
    // is wound.
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  // The floor shrunk on every edge by the agent radius rounded up to whole cells (2 × 0.3 m) and by the
  // outermost cell, which is a ledge; minus the wall grown by the same margin.
  const float margin = 0.6f;
  // 40 - 2 × 0.9 gives a side of 38.2 m. Its square, 1459.2, less the grown wall of 21.2 × 2.2 =
  // 46.6, leaves about 1412.6 m², checked to within 2 percent.
  const float side = 40.0f - 2.0f * (margin + 0.3f);
  const float expected = side * side - (20.0f + 2.0f * margin) * (1.0f + 2.0f * margin);
  EXPECT_NEAR(area, expected, 0.02f * expected);
}

TEST_F(NavigationTest, RebuildFollowsMovedColliders) {
  ASSERT_TRUE(BuildMesh());
  const uint32_t generation = Mesh().Generation();
  // The agent is created on the old mesh on purpose: it has to survive the rebuild and find itself
  // on the new one.
  NavMeshAgent* agent = Agent(Vec3(0, 0, -5));
  wall->GetTransform().SetPosition(Vec3(0, 1.5f, 15));  // out of the way
  // No frame runs between the move and the rebuild, so the build has to pick up the collider's new
  // place by itself.
  ASSERT_TRUE(Mesh().Rebuild());
  EXPECT_GT(Mesh().Generation(), generation);
  NavMeshPath path;
  ASSERT_TRUE(Mesh().CalculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), NavMesh::kAllAreas, path));
  EXPECT_NEAR(path.Length(), 10.0f, 0.3f);
  Frames(1);
  EXPECT_TRUE(agent->IsOnNavMesh()) << "agents find their place on the new mesh";
  EXPECT_TRUE(agent->SetDestination(Vec3(0, 0, 5)));
  EXPECT_NEAR(agent->RemainingDistance(), 10.0f, 0.3f);
}

TEST_F(NavigationTest, QueriesWithoutAMeshFailQuietly) {
  NavMeshPath path;
  EXPECT_FALSE(Mesh().CalculatePath(Vec3(0, 0, 0), Vec3(1, 0, 1), NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  // Sampling accepts a null hit here, as for a caller who only wants the yes or no.
  EXPECT_FALSE(Mesh().SamplePosition(Vec3(0, 0, 0), nullptr, 5.0f));
  NavMeshAgent* agent = Agent(Vec3(0, 0, -5));
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 5)));
  ASSERT_TRUE(BuildMesh());
  Frames(1);
  EXPECT_TRUE(agent->IsOnNavMesh()) << "the agent joins a mesh built after it";
}

TEST_F(NavigationTest, NavMeshRaycastStopsAtTheWallEdge) {
  ASSERT_TRUE(BuildMesh());
  NavMeshHit hit;
  // True means that the ray was blocked before its end, and false that the whole way is open, as
  // for the second ray, which passes beyond the wall's end at x = -10.
  EXPECT_TRUE(Mesh().Raycast(Vec3(0, 0, -5), Vec3(0, 0, 5), &hit));
  EXPECT_NEAR(hit.position.z, -1.0f, 0.35f) << "half the wall plus the agent radius";
  EXPECT_FALSE(Mesh().Raycast(Vec3(-15, 0, -5), Vec3(-15, 0, 5), &hit));
}

TEST_F(NavigationTest, DescribeListsCountsAndAgents) {
  EXPECT_NE(Mesh().Describe().find("not built"), std::string::npos);
  ASSERT_TRUE(BuildMesh());
  Agent(Vec3(0, 0, -5));
  const std::string text = Mesh().Describe();
  const NavMeshTriangulation tri = Mesh().CalculateTriangulation();
  // The expected count is taken from the triangulation, so the test does not depend on how finely
  // the builder cuts the floor.
  EXPECT_NE(text.find(std::to_string(tri.areas.size()) + " detail triangles"), std::string::npos) << text;
  EXPECT_NE(text.find("agents: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("agent pos"), std::string::npos) << text;
}

TEST_F(NavigationTest, SurfaceBuildsOnItsFirstFrameFromTemplateFields) {
  RegisterNavigationComponents();
  ASSERT_NE(ComponentRegistry::Find("NavMeshSurface"), nullptr);
  ASSERT_NE(ComponentRegistry::Find("NavMeshAgent"), nullptr);
  auto* surface = scene.CreateNode("arena")->AddComponent<NavMeshSurface>();
  surface->layers = {"Floor", "Default"};
  // Area -1 makes a layer block without being walkable. The wall still takes part in the build,
  // but its top at y = 3 yields no mesh, unlike in a build with default settings.
  surface->areas = {"Default:-1"};
  // Adding the component and filling its fields builds nothing yet; the build waits for the first
  // frame, so fields set until then still count.
  EXPECT_FALSE(Mesh().IsBuilt());
  Frames(1);
  ASSERT_TRUE(Mesh().IsBuilt());
  NavMeshHit hit;
  EXPECT_FALSE(Mesh().SamplePosition(Vec3(0, 3, 0), &hit, 0.3f)) << "the blocking wall has no walkable top";
}

TEST_F(NavigationTest, SurfaceRejectsBadEntriesByName) {
  auto* surface = scene.CreateNode("arena")->AddComponent<NavMeshSurface>();
  // Each entry breaks the "layer:area" form in its own way: an unknown layer, no area, an area
  // that is no number, and an area out of range.
  for (const char* bad : {"Lava:3", "Floor", "Floor:x", "Floor:16"}) {
    surface->areas = {bad};
    try {
      (void)surface->BuildSettings();
      ADD_FAILURE() << bad << " accepted";
    } catch (const std::invalid_argument& e) {
      // The message has to quote the entry and, below, the node's name, so that a mistake in a
      // template can be found from the text alone.
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("arena"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine::test
