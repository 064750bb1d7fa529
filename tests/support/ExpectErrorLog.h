#pragma once
// Every test program fails the running test on an error-level log line it did not ask for (a hook that
// threw, a broken template, a refused save all end up as such lines). A test that provokes errors on purpose
// declares them for a scope:
//
//   testsupport::ExpectErrorLog refused("cannot be written");   // lines containing the text are expected
//   store.Write(...);                                            // the scope fails unless one came
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class ExpectErrorLog {
 public:
  /// Error lines containing `text` are expected while this lives; at its end the test fails unless at least
  /// `atLeast` came (0: they may come or not).
  explicit ExpectErrorLog(std::string text, int atLeast = 1);
  ~ExpectErrorLog();
  ExpectErrorLog(const ExpectErrorLog&) = delete;
  ExpectErrorLog& operator=(const ExpectErrorLog&) = delete;

  /// The lines it claimed so far.
  const std::vector<std::string>& Lines() const { return lines_; }

  /// Installs the listener (the shared test main does this once): called for each test's error lines.
  static void InstallListener();

 private:
  static bool Claim(const std::string& line);

  std::string text_;
  int atLeast_;
  std::vector<std::string> lines_;
};

}  // namespace testsupport
