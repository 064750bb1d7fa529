#include "support/ExpectErrorLog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace testsupport {

namespace {
std::mutex& Guard() {
  static std::mutex m;
  return m;
}
std::vector<ExpectErrorLog*>& Active() {
  static std::vector<ExpectErrorLog*> active;
  return active;
}
}  // namespace

ExpectErrorLog::ExpectErrorLog(std::string text, int atLeast) : text_(std::move(text)), atLeast_(atLeast) {
  std::lock_guard lock(Guard());
  Active().push_back(this);
}

ExpectErrorLog::~ExpectErrorLog() {
  {
    std::lock_guard lock(Guard());
    std::erase(Active(), this);
  }
  if (static_cast<int>(lines_.size()) < atLeast_)
    ADD_FAILURE() << "expected an error log line containing \"" << text_ << "\" (" << atLeast_
                  << " at least), got " << lines_.size();
}

bool ExpectErrorLog::Claim(const std::string& line) {
  std::lock_guard lock(Guard());
  // The innermost scope first: it is the one the test wrote for this step.
  for (auto it = Active().rbegin(); it != Active().rend(); ++it)
    if (line.find((*it)->text_) != std::string::npos) {
      (*it)->lines_.push_back(line);
      return true;
    }
  return false;
}

void ExpectErrorLog::InstallListener() {
  engine::Log::AddListener([](engine::LogLevel level, const std::string& line) {
    if (level != engine::LogLevel::Error || Claim(line)) return;
    // Lines outside a test (static start-up, the end of the program) have no test to fail.
    if (!::testing::UnitTest::GetInstance()->current_test_info()) return;
    ADD_FAILURE() << "unexpected error log line: " << line
                  << "\n(a test that provokes it on purpose declares it with testsupport::ExpectErrorLog)";
  });
}

}  // namespace testsupport
