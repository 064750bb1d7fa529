/*
 * Logs a failed check, then aborts or throws, as NDEBUG decided at compile time.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

bool ChecksAbort() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void CheckFailed(const char* file, int line, const char* condition, const std::string& message) {
  const std::string text = fmt::format("{}:{}: check failed ({}): {}", file, line, condition, message);
  // The text goes in as an argument, because braces inside it would otherwise be parsed as format
  // fields.
  Log::Error("{}", text);
  if (ChecksAbort()) {
    std::fflush(stderr);
    std::abort();
  }
  throw CheckFailure(text);
}

}  // namespace engine
