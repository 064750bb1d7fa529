// Cost of one post on the message bus to ten handlers.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "game/core/MSG.h"
#include "game/core/MonoBase.h"
#include "game/core/MsgManager.h"

namespace {

class Counter : public MonoBase {
 public:
  int calls = 0;
  // The empty check guards a[0]; the benchmark posts {1}, so each delivered post adds 1 to `calls`
  // and the handler does read its argument.
  void OnGameWin(const MsgArgs& a) { calls += a.empty() ? 0 : a[0].AsInt(); }
  void Awake() override { RegisterMsg(MSG::OnGameWin, &Counter::OnGameWin); }
};

void BM_PostToTenHandlers(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < 10; ++i) scene.CreateNode("n")->AddComponent<Counter>();
  // Built once outside the loop, so the timing covers the post and not the making of the argument
  // list.
  const MsgArgs args{1};
  for (auto _ : state) MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, args);
}
BENCHMARK(BM_PostToTenHandlers);

}  // namespace
