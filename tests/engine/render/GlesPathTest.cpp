// The renderer draws the same pictures through OpenGL ES 3.0 (what phones have) as through desktop OpenGL
// 3.3: one shader source with a per-flavour header, the same state and formats. Each scene is drawn on both
// paths in one process and the pictures are compared.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "GlTestContext.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

struct Drawn {
  std::optional<Bitmap> picture;
  std::string skipped;  // why the path could not be drawn
  bool desktop = false;
};

Drawn DrawShowcase(bool es, int frames) {
  Drawn out;
  auto ctx = qvtest::GlTestContext::Open(960, 540, out.skipped, es);
  if (!ctx) return out;
  out.desktop = epoxy_is_desktop_gl();
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Gl));
  rs.SetOffscreen(960, 540);
  Input::SetScreenSize(960, 540);
  RenderShowcase::Build(scene, {8, 160, true});
  for (int i = 0; i < frames; ++i) scene.RunFrame(1.0f / 30);
  out.picture = rs.ReadPixels();
  return out;
}

// Mean absolute difference per channel (0..255) and the share of pixels that differ by more than 24 in any
// channel: rasterisers may round an edge differently, a wrong shader or state changes whole regions.
struct Difference {
  double mean = 0;
  double share = 0;
};
Difference Compare(const Bitmap& a, const Bitmap& b) {
  Difference d;
  const size_t n = static_cast<size_t>(a.Width()) * a.Height();
  size_t differing = 0;
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int v = std::abs(int(a.Pixels()[i * 4 + c]) - int(b.Pixels()[i * 4 + c]));
      d.mean += v;
      worst = std::max(worst, v);
    }
    if (worst > 24) ++differing;
  }
  d.mean /= 3.0 * static_cast<double>(n);
  d.share = static_cast<double>(differing) / static_cast<double>(n);
  return d;
}

TEST(GlesPath, TheShowcaseCourseDrawsTheSameThroughOpenGlEsAndDesktopOpenGl) {
  Drawn desktop = DrawShowcase(false, 8);
  if (!desktop.picture) GTEST_SKIP() << desktop.skipped;
  Drawn es = DrawShowcase(true, 8);
  if (!es.picture) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << es.skipped;
  ASSERT_TRUE(desktop.desktop);
  ASSERT_FALSE(es.desktop) << "asked for ES, got a desktop context";
  std::filesystem::create_directories("build/test-output");
  desktop.picture->WritePng("build/test-output/render_showcase_gl.png");
  es.picture->WritePng("build/test-output/render_showcase_gles.png");
  ASSERT_EQ(es.picture->Width(), desktop.picture->Width());
  ASSERT_EQ(es.picture->Height(), desktop.picture->Height());
  const Difference d = Compare(*desktop.picture, *es.picture);
  RecordProperty("mean_difference", std::to_string(d.mean));
  RecordProperty("differing_share", std::to_string(d.share));
  std::printf("desktop vs ES: mean channel difference %.3f, clearly different pixels %.4f%%\n", d.mean,
              d.share * 100);
  EXPECT_LT(d.mean, 1.5) << "mean channel difference";
  EXPECT_LT(d.share, 0.01) << "share of clearly different pixels";
}

TEST(GlesPath, ComparingCatchesAPictureThatIsNotTheSame) {
  // The comparison itself must see a real difference: the same scene one frame apart moves its runners.
  Drawn a = DrawShowcase(false, 2);
  if (!a.picture) GTEST_SKIP() << a.skipped;
  Drawn b = DrawShowcase(false, 40);
  ASSERT_TRUE(b.picture);
  const Difference d = Compare(*a.picture, *b.picture);
  EXPECT_GT(d.share, 0.01);
}

}  // namespace
}  // namespace engine
