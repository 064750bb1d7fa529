#pragma once
// Command-line options of the quorvale executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  float fixedDt = 0.0f;  // 0: real time in a window, 1/60 headless
  std::optional<uint64_t> seed;
  std::string dataDir;     // empty: the platform default
  bool freshData = false;  // start from an empty data folder (tests)
  std::string assetsDir;   // empty: the repository's assets/ or the installed ones
  std::vector<std::string> exec;
  std::vector<std::string> scripts;
  std::string clock;       // ISO-8601 start time of the wall clock (headless default: now)
  std::string screenshot;  // write a PNG after `screenshotFrames` frames, then quit
  int screenshotFrames = 60;
  int width = 1280, height = 720;
  bool gles = false;   // draw through OpenGL ES 3.0 instead of desktop OpenGL 3.3
  std::string replay;  // play this replay back, then quit
  bool readStdin = false;
  // Scripted runs (tests) fail on a warning or error log line the script did not declare with expect-log.
  bool strictLog = false;
};

/// Parses argv. Returns an exit code when the program should end at once (--help, --version, bad option).
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace app
