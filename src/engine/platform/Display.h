#pragma once
// Display: what the app shell needs of a window. The SDL window implements it; headless runs have none.
#include <string>

namespace engine {

class Display {
 public:
  virtual ~Display() = default;
  /// Handles pending window events (feeding engine::Input). Returns false when the user closed the window.
  virtual bool PumpEvents() = 0;
  /// Shows the frame just drawn.
  virtual void Present() = 0;
  /// Writes the last drawn frame as a PNG; false (with a log line) on failure.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  /// Focus changes since the last call: +1 gained, -1 lost, 0 none.
  virtual int TakeFocusChange() { return 0; }
};

}  // namespace engine
