/*
 * Turns the command line into an AppOptions by binding each option to a field, so that CLI11
 * writes values straight into the struct and a field whose option is absent keeps its default. Bad
 * options end the parse with an exception, and so do --help and --version; all of them become an
 * exit code for the caller, while nullopt means the run goes on. Two fields have no option of
 * their own and are derived from the others once parsing has succeeded.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Version.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{
      "Quorvale: a party-race game. Without --headless it opens a window; the automation console "
      "reads commands from --exec, --script and, headless, from standard input (try --exec help)."};
  cli.set_version_flag("--version", VersionString());
  cli.add_flag("--headless", o.headless, "Run without a window (tests, simulations, bots)");
  // The range is checked only on a value that is given, so the default 0, which lies outside it,
  // can still mean "not set".
  cli.add_option("--fixed-dt", o.fixedDt, "Seconds per frame (default: real time in a window, 1/60 headless)")
      ->check(CLI::Range(0.0001f, 1.0f));
  // The field is an optional, so --seed 0 is a real seed and differs from giving none.
  cli.add_option("--seed", o.seed, "Seed of the random source (default: from the wall clock)");
  cli.add_option("--data-dir", o.dataDir,
                 "Folder of the save database, logs and analytics "
                 "(default: $XDG_DATA_HOME/quorvale or ~/.local/share/quorvale)");
  cli.add_flag("--fresh-data", o.freshData, "Empty the data folder first (tests only)");
  cli.add_option("--assets", o.assetsDir,
                 "Root folder of the game's resources (default: the assets/ folder)");
  cli.add_option("--exec", o.exec, "Console commands separated by ';' (repeatable)");
  cli.add_option("--script", o.scripts, "A file of console commands (repeatable)")->check(CLI::ExistingFile);
  cli.add_option("--clock", o.clock,
                 "Start the wall clock at this ISO-8601 time (e.g. 2021-02-03T10:00+08:00)");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window after --frames frames, then quit");
  cli.add_option("--frames", o.screenshotFrames, "Frames before --screenshot (default 60)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--gles", o.gles,
               "Draw through OpenGL ES 3.0 (default: desktop OpenGL 3.3, ES where only ES exists)");
  cli.add_option("--width", o.width, "Window width in pixels (default 1280)")->check(CLI::Range(320, 7680));
  cli.add_option("--height", o.height, "Window height in pixels (default 720)")->check(CLI::Range(240, 4320));
  cli.add_option("--replay", o.replay,
                 "Play a recorded round back and quit (exit code 3 when it ends differently)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Prints the help, the version or the error, and returns 0 for the first two and a non-zero
    // code for a bad option.
    return cli.exit(e);
  }
  // Headless runs read standard input when no script was given (commands can be piped in).
  o.readStdin = o.headless && o.exec.empty() && o.scripts.empty() && o.screenshot.empty() && o.replay.empty();
  // Commands given only through --exec leave this false.
  o.strictLog = !o.scripts.empty();
  return std::nullopt;
}

}  // namespace app
