// LogWatch: what a scripted run judges at its end. A declaration excuses the lines of its level that contain
// its text, wherever in the run they came, and is itself reported when nothing matched it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogWatch.h"
#include "support/ExpectErrorLog.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogWatch;

// Runs a table of written log lines and declarations through LogWatch and compares both of its
// verdicts: lines nobody declared, and declarations nothing matched. Each case builds a fresh
// watch, writes its lines, declares afterwards and only then asks, so the watch has to keep lines
// until it is asked. A second test covers a watch limited to errors and the names of the levels.
struct Written {
  LogLevel level;
  const char* text;
};
// The level is a name here, so that each declaration goes through ParseLevel as well.
struct Declared {
  const char* level;
  const char* text;
};

TEST(LogWatch, DeclarationsExcuseTheirLevelsLinesAndAreThemselvesChecked) {
  struct Case {
    const char* name;
    std::vector<Written> written;
    std::vector<Declared> declared;
    std::vector<std::string> unexpected;
    std::vector<std::string> unmet;
  };
  // Matching needs both level and text. An error "tile 3 lost" against a declared warning "lost"
  // therefore fails twice: the line is unexpected and the declaration unmet.
  const Case cases[] = {
      {"info and debug lines are not judged",
       {{LogLevel::Info, "round 1"}, {LogLevel::Debug, "tick"}},
       {},
       {},
       {}},
      {"an undeclared warning",
       {{LogLevel::Warn, "no \"back/win\" under GameResultWindow"}},
       {},
       {"no \"back/win\" under GameResultWindow"},
       {}},
      {"one declaration covers every line that contains it",
       {{LogLevel::Warn, "tile 3 lost"}, {LogLevel::Warn, "tile 9 lost"}},
       {{"warning", "lost"}},
       {},
       {}},
      {"the level must match too",
       {{LogLevel::Error, "tile 3 lost"}},
       {{"warning", "lost"}},
       {"tile 3 lost"},
       {"lost"}},
      {"a declaration nothing matched", {}, {{"error", "Ai"}}, {}, {"Ai"}},
      {"other lines stay unexpected",
       {{LogLevel::Error, "Ai"}, {LogLevel::Warn, "cannot save"}},
       {{"error", "Ai"}},
       {"cannot save"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ExpectErrorLog onPurpose("", 0);
    // Made before the lines are written, and anew for each case, so lines from an earlier case
    // cannot show up in the exact comparisons below.
    LogWatch watch;
    for (const Written& w : c.written) Log::Write(w.level, w.text);
    // Declared after the lines came: a script may declare start-up lines anywhere.
    for (const Declared& d : c.declared) {
      LogLevel level;
      ASSERT_TRUE(LogWatch::ParseLevel(d.level, level));
      watch.Expect(level, d.text);
    }
    std::vector<std::string> unexpected, unmet;
    for (const auto& l : watch.Unexpected()) unexpected.push_back(l.text);
    for (const auto& e : watch.Unmet()) unmet.push_back(e.text);
    EXPECT_EQ(unexpected, c.unexpected);
    EXPECT_EQ(unmet, c.unmet);
    // The report is empty exactly when both lists are, so either kind of failure alone must
    // produce text.
    EXPECT_EQ(watch.Report().empty(), c.unexpected.empty() && c.unmet.empty());
  }
}

TEST(LogWatch, ErrorsOnlyWatchIgnoresWarningsAndLevelNamesAreTheLogsOwn) {
  LogWatch errors(LogLevel::Error);
  Log::Write(LogLevel::Warn, "a warning");
  EXPECT_TRUE(errors.Unexpected().empty());
  LogLevel level;
  // Only the names that LevelName gives for judged levels parse: "warning" does, the short "warn"
  // does not, and neither does "info", whose lines are not judged.
  EXPECT_FALSE(LogWatch::ParseLevel("warn", level));
  EXPECT_FALSE(LogWatch::ParseLevel("info", level));
  EXPECT_STREQ(LogWatch::LevelName(LogLevel::Warn), "warning");
  EXPECT_STREQ(LogWatch::LevelName(LogLevel::Error), "error");
}

}  // namespace
