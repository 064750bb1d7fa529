// The console on any script text: lines, ';' parts and quotes split into commands, and the clock commands'
// arguments (dates, zones, seconds) parsed and bounded. Every refusal is a console error; a crash, a hang
// or an uncaught exception is a finding.
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/platform/Console.h"
#include "game/profile/ProfileConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ostringstream out, err;
  engine::Console console(out, err);
  engine::Clock::SetSource(std::make_shared<engine::ManualClock>(1798000000000LL, 8 * 3600));
  const auto clock = [&](const engine::Console::Args& a) {
    if (a.size() != 2) throw engine::ConsoleError("expected: clock set ISO-8601 | clock advance SECONDS");
    try {
      if (a[0] == "set")
        out << ProfileConsole::ClockSet(a[1]);
      else
        out << ProfileConsole::ClockAdvance(a[1]);
    } catch (const std::invalid_argument& e) {
      throw engine::ConsoleError(e.what());
    }
  };
  console.Register({"clock", "set ISO-8601 | advance SECONDS", "", clock});
  console.Register({"echo", "...", "", [&](const engine::Console::Args& a) { out << a.size(); }});
  console.Queue(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  for (int frame = 0; frame < 4 && console.BeforeFrame() && !console.Exhausted(); ++frame) {
  }
  engine::DateTime t;
  engine::DateTime::ParseIso8601(std::string(reinterpret_cast<const char*>(data), size), 0, t);
  return 0;
}
