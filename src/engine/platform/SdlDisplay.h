#pragma once
// SdlDisplay: the desktop window. Opens an SDL2 window with an OpenGL 3.3 core or an OpenGL ES 3.0 context
// (the renderer keeps to their common subset), vsync and an optional frame cap; pumps SDL events into
// engine::Input (the mouse is touch 0, SDL fingers are touches 1.., positions in drawable pixels with (0, 0)
// at the bottom-left); F11 toggles full screen; reports quit, focus changes and resizes.
//
// Headless runs never create one, so SDL's video subsystem is not touched. SDL and GL headers stay in the
// .cpp: game code sees only engine::Display.
#include <memory>
#include <string>

#include "engine/platform/Display.h"

namespace engine {

/// Which OpenGL flavour the window's context speaks.
enum class GlApi {
  Auto,     // desktop 3.3 core, or ES 3.0 where the system offers no desktop context
  Desktop,  // OpenGL 3.3 core only
  Es,       // OpenGL ES 3.0 only (what phones have)
};

struct SdlDisplayConfig {
  int width = 1280;  // window size in screen units
  int height = 720;
  std::string title = "Quorvale";
  bool vsync = true;
  bool fullscreen = false;
  /// A window that is never shown (tests that only need a GL context).
  bool hidden = false;
  /// Frames per second to cap at after presenting (0: no cap beyond vsync).
  int frameCap = 0;
  GlApi api = GlApi::Auto;
};

class SdlDisplay final : public Display {
 public:
  /// True when a windowing system is reachable (DISPLAY or WAYLAND_DISPLAY is set). Does not touch SDL.
  static bool HasDisplay();
  /// Opens the window and makes its GL context current. Throws with SDL's reason when it cannot.
  static std::unique_ptr<SdlDisplay> Open(const SdlDisplayConfig& config = {});
  ~SdlDisplay() override;

  bool PumpEvents() override;
  void Present() override;
  /// Reads the back buffer (call before Present) and writes a PNG.
  bool SaveScreenshot(const std::string& path) override;
  int TakeFocusChange() override;

  /// Drawable size in pixels (what the renderer draws to).
  int Width() const;
  int Height() const;
  /// True once after the drawable size changed.
  bool TakeResize();
  bool IsFullscreen() const;
  void SetFullscreen(bool on);
  void SetFrameCap(int fps);
  /// The flavour the context really speaks (never Auto).
  GlApi Api() const;

 private:
  SdlDisplay();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
