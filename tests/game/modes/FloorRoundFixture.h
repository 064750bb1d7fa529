#pragma once
// A scene for the memory and hive-fall tests: the race-AI scene (an in-memory save, a manual clock, the
// models at their defaults, every runner and AI component registered) with the floor rounds' components,
// and helpers for their tiles and computer runners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/ai/AiFixture.h"
#include "game/match/GameRootTest.h"
#include "game/modes/BeeAi.h"
#include "game/modes/BeeLevelCold.h"
#include "game/modes/BeeLevelRoot.h"
#include "game/modes/RegisterHiveComponents.h"
#include "game/modes/RegisterMemoryComponents.h"
#include "game/modes/SpecialAi.h"
#include "game/modes/SpecialLevelChild.h"

namespace modestest {

using engine::Node;
using engine::Vec3;
using runnertest::MsgProbe;

class FloorRoundFixture : public aitest::AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    RegisterMemoryComponents();
    RegisterHiveComponents();
  }

  /// A memory tile at `at`: a floor block and its picture child "val".
  SpecialLevelChild* MemoryTile(Vec3 at, Node* parent = nullptr) {
    Node* tile = S().CreateNode("Tile", parent);
    tile->GetTransform().SetPosition(at);
    Node* block = Box("block", at - Vec3(0, 0.6f, 0), Vec3(4.5f, 1.2f, 4.5f), "Floor", tile);
    (void)block;
    tile->CreateChild("val")->AddComponent<engine::MeshRenderer>();
    return tile->AddComponent<SpecialLevelChild>();
  }

  /// A computer runner from its template with controller T at `at`.
  template <class T>
  T* ModeRunner(int id, Vec3 at) {
    Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
    ai->SetName(std::to_string(id));
    ai->GetTransform().SetPosition(at);
    auto* c = ai->AddComponent<T>();
    c->Id = id;
    GameModel::Ins().AllAiTrans.emplace_back(ai);
    return c;
  }
};

}  // namespace modestest
