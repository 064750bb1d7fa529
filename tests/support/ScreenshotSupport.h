#pragma once
// Helpers for the tests that draw windows through the real GL renderer and write pictures for a person to
// look at: a hidden window (a test skips without one: run it under xvfb-run -a -s "-screen 0 1280x720x24")
// and a measure of how much two pictures differ where a window sits.
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/platform/SdlDisplay.h"
#include "engine/render/Bitmap.h"

namespace testsupport {

/// A hidden window with its GL context, or nullptr with the reason in `why`.
inline std::unique_ptr<engine::SdlDisplay> OpenHiddenDisplay(std::string& why) {
  if (!engine::SdlDisplay::HasDisplay()) {
    why = "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
    return nullptr;
  }
  engine::SdlDisplayConfig config;
  config.hidden = true;
  try {
    return engine::SdlDisplay::Open(config);
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
}

/// Mean absolute difference (0..255) of two same-sized pictures inside a centred box of half their width
/// and height.
inline double CentreDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
  double sum = 0;
  int n = 0;
  for (int y = a.Height() / 4; y < a.Height() * 3 / 4; y += 2)
    for (int x = a.Width() / 4; x < a.Width() * 3 / 4; x += 2) {
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.Row(y)[x * 4 + c]) - int(b.Row(y)[x * 4 + c]));
      ++n;
    }
  return sum / (3.0 * n);
}

}  // namespace testsupport
