#pragma once
// LogWatch: holds on to the warnings and errors written while it lives and tells the ones nobody declared.
// Scripted runs and the test programs use it to turn a fault that only reached the log into a failure.
// A declaration matches every line of its level that contains its text; a declaration that matched nothing
// is reported too, so a fault that was fixed does not leave a stale declaration behind.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class LogWatch {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  struct Expected {
    LogLevel level;
    std::string text;
    int seen = 0;
  };

  /// Watches lines at `lowest` and above (Warn: warnings and errors; Error: errors only).
  explicit LogWatch(LogLevel lowest = LogLevel::Warn);
  ~LogWatch();
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  /// Declares lines of `level` containing `text` as expected (also the ones already written).
  void Expect(LogLevel level, std::string text);
  /// Lines that match no declaration, in the order written.
  std::vector<Line> Unexpected() const;
  /// Declarations that no line matched.
  std::vector<Expected> Unmet() const;
  /// Forgets the lines written so far and the declarations.
  void Reset() {
    lines_.clear();
    expected_.clear();
  }

  /// "warning" / "error": the names the log writes and scripts declare.
  static const char* LevelName(LogLevel level);
  /// Parses "warning" or "error"; false for anything else.
  static bool ParseLevel(const std::string& name, LogLevel& out);
  /// One report of everything unexpected and unmet (empty when all is well).
  std::string Report() const;

 private:
  bool Matches(const Expected& e, const Line& l) const {
    return e.level == l.level && l.text.find(e.text) != std::string::npos;
  }

  LogLevel lowest_;
  int listener_ = 0;
  std::vector<Line> lines_;
  std::vector<Expected> expected_;
};

}  // namespace engine
