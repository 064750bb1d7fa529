#pragma once
// A scene for the ghost-chase tests: the runner fixture's models and clock, every component type the ghost
// arenas use registered, a flat floor with its navigation mesh, and helpers for ghosts and runners that
// stand where a test puts them.
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostRound.h"
#include "game/modes/GhostsAi.h"
#include "game/modes/GhostsAi2.h"
#include "game/modes/RegisterGhostComponents.h"
#include "game/runner/RunnerFixture.h"

namespace ghosttest {

using engine::Node;
using engine::Vec3;
using runnertest::MsgProbe;

class GhostFixture : public runnertest::RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    engine::RegisterNavigationComponents();
    engine::RegisterUiComponents();
    RegisterGhostComponents();
    GhostRound::Reset();
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = 3001;
    m.NowPeople = 24;
    m.AiRoleControl = true;
  }

  /// A flat floor 80 x 80 m at y = 0 and the navigation mesh built from it.
  void Arena() {
    Floor(0, Vec3(80, 1, 80));
    Frames(1);
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.4f;
    ASSERT_TRUE(
        S().GetOrAddSystem<engine::NavMesh>().Build(*S().GetSystem<engine::PhysicsWorld>(), settings));
  }

  /// A computer runner (tag "Ai") standing at `at`, with its quarry marker.
  Node* Runner(const std::string& name, Vec3 at, const char* tag = "Ai") {
    Node* n = S().CreateNode(name);
    n->SetTag(tag);
    n->GetTransform().SetPosition(at);
    GhostContorll::EnsureMarker(*n);
    return n;
  }

  /// A ghost of type T at `at` hunting the runners in GameModel.AllAiTrans (set them first).
  template <class T = GhostsAi>
  T* Ghost(Vec3 at, float contact = 1.0f, float rest = 0.5f) {
    Node* n = S().CreateNode("Ghost");
    n->GetTransform().SetPosition(at);
    n->AddComponent<engine::NavMeshAgent>();
    T* g = n->AddComponent<T>();
    g->Time_ = contact;
    g->_time = rest;
    g->Graspdistance = 2.5f;
    g->Detectionrange = 30.0f;
    return g;
  }
};

}  // namespace ghosttest
