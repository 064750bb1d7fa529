#pragma once
// BenchGlWindow: a hidden 1280 x 720 window with a GL 3.3 core context for the benchmarks that draw
// through OpenGL (run them under xvfb-run -a -s "-screen 0 1280x720x24"); `ok` is false without a display.
// Swap interval 0, so that presenting never waits for a display refresh.
#include <SDL2/SDL.h>

#include <cstdlib>

struct BenchGlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool ok = false;

  BenchGlWindow() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) gl = SDL_GL_CreateContext(window);
    ok = gl != nullptr;
    if (ok) SDL_GL_SetSwapInterval(0);
  }
  ~BenchGlWindow() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
  }
  BenchGlWindow(const BenchGlWindow&) = delete;
  BenchGlWindow& operator=(const BenchGlWindow&) = delete;
};
