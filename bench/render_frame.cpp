// The cost of drawing one frame of a full round: 24 animated runners, 400 course meshes and the HUD at
// 1280 x 720.
//   BM_SceneFrameHeadless   a whole scene frame on the null backend (animation, rig, culling, batching)
//   BM_RenderBuildFrame     building the frame only (culling, batching, UI list, text layout)
//   BM_RenderSubmission     building the frame and issuing the GL calls (CPU side; the rasteriser works
//                           on its own threads and is not waited for)
//   BM_RenderFrameFinished  the same plus glFinish: the frame rate a window reaches on this machine
// The GL cases need a display (run under xvfb-run -a -s "-screen 0 1280x720x24") and skip without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "BenchGlWindow.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

constexpr RenderShowcaseOptions kRound{24, 400, true};

void BM_SceneFrameHeadless(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warn);
  Input::SetScreenSize(1280, 720);
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Null));
  RenderShowcase::Build(scene, kRound);
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.counters["instances"] = rs.LastStats().instances;
  state.counters["drawCalls"] = rs.LastStats().drawCalls;
}
BENCHMARK(BM_SceneFrameHeadless)->Unit(benchmark::kMillisecond);

enum class GlPart { Build, Submit, Finish };

void GlCase(benchmark::State& state, GlPart part) {
  Log::SetLevel(LogLevel::Warn);
  static BenchGlWindow window;
  if (!window.ok) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  Input::SetScreenSize(1280, 720);
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Gl));
  rs.SetOffscreen(1280, 720);
  RenderShowcase::Build(scene, kRound);
  for (int i = 0; i < 3; ++i) scene.RunFrame(1.0f / 60);  // uploads meshes, textures and glyphs once
  glFinish();
  const bool finish = part == GlPart::Finish;
  for (auto _ : state) {
    rs.BuildFrame(scene);
    if (part != GlPart::Build) rs.SubmitFrame();
    if (finish) glFinish();
  }
  glFinish();
  state.counters["drawCalls"] = rs.LastStats().drawCalls;
  state.counters["instances"] = rs.LastStats().instances;
  if (finish)
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderBuildFrame(benchmark::State& state) {
  GlCase(state, GlPart::Build);
}
void BM_RenderSubmission(benchmark::State& state) {
  GlCase(state, GlPart::Submit);
}
void BM_RenderFrameFinished(benchmark::State& state) {
  GlCase(state, GlPart::Finish);
}
BENCHMARK(BM_RenderBuildFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
