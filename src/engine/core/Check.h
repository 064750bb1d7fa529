#pragma once
// QV_CHECK(condition, message...): an invariant the code itself guarantees, so a failure is a programmer
// error (a node parented under itself, a name registered for two types), not bad data. Data that can be wrong
// (files, saves, console input) is refused with an exception or a log line that names the file and place
// instead.
//
// A failed check writes an error log line "FILE:LINE: check failed (CONDITION): MESSAGE" and then
//  - in debug and sanitizer builds (NDEBUG not defined): aborts on the spot, so the debugger, the sanitizer's
//    stack or the core dump shows the caller that broke the rule;
//  - in optimised builds: throws engine::CheckFailure (a std::logic_error), so the hook or command that broke
//    the rule is stopped and logged by its guard while the game goes on.
// The message is a fmt format string with its arguments; it is only built when the check fails.
#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace engine {

class CheckFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// What a failed check does in this build (see above). Called by QV_CHECK only.
[[noreturn]] void CheckFailed(const char* file, int line, const char* condition, const std::string& message);

/// Whether a failed check aborts (true) or throws CheckFailure (false) in this build.
bool ChecksAbort();

}  // namespace engine

#define QV_CHECK(condition, ...)                                                         \
  do {                                                                                   \
    if (!(condition)) [[unlikely]]                                                       \
      ::engine::CheckFailed(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)); \
  } while (false)
