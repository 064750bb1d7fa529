// Cost of the engine core's frame loop with many behaviours, and of instantiating plain node trees.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

class Ticker : public engine::Behaviour {
 public:
  float accumulated = 0;
  void Update() override { accumulated += 0.5f; }
};

// One frame (no physics step due) of a scene with N ticking behaviours on N nodes.
void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Scene scene;
  const int n = static_cast<int>(state.range(0));
  engine::Node* root = scene.CreateNode("root");
  for (int i = 0; i < n; ++i) root->CreateChild("n")->AddComponent<Ticker>();
  scene.RunFrame(0.001f);
  for (auto _ : state) scene.RunFrame(0.001f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Creating and destroying a 1,000-node tree (the part of template instantiation that is the core's).
void BM_CreateAndDestroyTree(benchmark::State& state) {
  engine::Scene scene;
  for (auto _ : state) {
    engine::Node* root = scene.CreateNode("root");
    for (int i = 0; i < 100; ++i) {
      engine::Node* row = root->CreateChild("row");
      for (int j = 0; j < 9; ++j)
        row->CreateChild("cell")->GetTransform().SetLocalPosition({float(j), 0, float(i)});
    }
    engine::Node::Destroy(root);
    scene.FlushDestroyed();
  }
}
BENCHMARK(BM_CreateAndDestroyTree)->Unit(benchmark::kMicrosecond);

}  // namespace
