#pragma once
// A hidden SDL window with a GL 3.3 core or an OpenGL ES 3.0 context for the tests that draw. Tests that need
// it skip (with the reason) when no display is reachable: run them under `xvfb-run -a -s "-screen 0
// 1280x720x24"`.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace qvtest {

class GlTestContext {
 public:
  /// Empty `error` when the context is current.
  static std::unique_ptr<GlTestContext> Open(int width, int height, std::string& error, bool es = false) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
      error = "no display (DISPLAY unset): run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
      return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video unavailable: ") + SDL_GetError();
      return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    auto ctx = std::unique_ptr<GlTestContext>(new GlTestContext());
    ctx->window_ =
        SDL_CreateWindow("quorvale-test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!ctx->window_) {
      error = std::string("no window: ") + SDL_GetError();
      return nullptr;
    }
    ctx->gl_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->gl_) {
      error = std::string(es ? "no OpenGL ES 3.0 context: " : "no GL 3.3 core context: ") + SDL_GetError();
      return nullptr;
    }
    SDL_GL_MakeCurrent(ctx->window_, ctx->gl_);
    return ctx;
  }
  // SDL's video subsystem stays up until the process ends: quitting it unloads the GL driver, and the
  // driver's exit-time leaks then show up without names that tests/engine/render/lsan.supp could match.
  ~GlTestContext() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
  }

 private:
  GlTestContext() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
};

}  // namespace qvtest
