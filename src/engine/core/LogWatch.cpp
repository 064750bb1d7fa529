/*
 * Collects log lines while the object lives and compares them with the lines a caller expects. The
 * constructor registers a log listener, Expect adds expectations, and Unexpected, Unmet and Report
 * work out the differences from the stored lines on each call, so Expect may come before or after
 * the line it describes.
 */
#include "engine/core/LogWatch.h"

#include <algorithm>

namespace engine {

namespace {
// A run that floods the log keeps its first lines: they are the ones that tell what went wrong.
constexpr size_t kMaxLines = 2000;
}  // namespace

LogWatch::LogWatch(LogLevel lowest) : lowest_(lowest) {
  listener_ = Log::AddListener([this](LogLevel level, const std::string& text) {
    // Lines dropped here are gone for both checks: one past the limit is neither unexpected nor
    // able to meet an expectation.
    if (level < lowest_ || lines_.size() >= kMaxLines) return;
    lines_.push_back({level, text});
  });
}

LogWatch::~LogWatch() {
  // The listener captured this, so it must be removed before the object goes away.
  Log::RemoveListener(listener_);
}

void LogWatch::Expect(LogLevel level, std::string text) {
  expected_.push_back({level, std::move(text), 0});
}

std::vector<LogWatch::Line> LogWatch::Unexpected() const {
  std::vector<Line> out;
  // An expectation is not used up by a match: one entry covers every line it matches.
  for (const Line& l : lines_)
    if (std::none_of(expected_.begin(), expected_.end(), [&](const Expected& e) { return Matches(e, l); }))
      out.push_back(l);
  return out;
}

std::vector<LogWatch::Expected> LogWatch::Unmet() const {
  std::vector<Expected> out;
  // Works on a copy, so the count goes into the returned entry and the stored expectations stay
  // unchanged.
  for (Expected e : expected_) {
    e.seen = static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return Matches(e, l); }));
    if (e.seen == 0) out.push_back(e);
  }
  return out;
}

const char* LogWatch::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

// Accepts just "warning" and "error", fewer than LevelName produces; out is unchanged on failure.
bool LogWatch::ParseLevel(const std::string& name, LogLevel& out) {
  if (name == "warning")
    out = LogLevel::Warn;
  else if (name == "error")
    out = LogLevel::Error;
  else
    return false;
  return true;
}

std::string LogWatch::Report() const {
  std::string s;
  // The first lines tell the fault; the rest are usually what follows from it.
  constexpr size_t kShown = 20;
  const std::vector<Line> unexpected = Unexpected();
  for (size_t i = 0; i < unexpected.size() && i < kShown; ++i)
    s += std::string("unexpected log line: [") + LevelName(unexpected[i].level) + "] " + unexpected[i].text +
         "\n";
  // With 25 unexpected lines, 20 are listed and this adds "... and 5 more".
  if (unexpected.size() > kShown)
    s += "... and " + std::to_string(unexpected.size() - kShown) + " more unexpected lines\n";
  for (const Expected& e : Unmet())
    s += std::string("expected log line never written: [") + LevelName(e.level) + "] \"" + e.text + "\"\n";
  // Empty when nothing was unexpected and each expectation was met.
  return s;
}

}  // namespace engine
