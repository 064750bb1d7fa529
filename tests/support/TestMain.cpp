// The main of every test program: GoogleTest, plus the listener that fails a test on an error log line it
// did not expect (support/ExpectErrorLog.h).
#include <gtest/gtest.h>

#include "support/ExpectErrorLog.h"

int main(int argc, char** argv) {
  // Death tests (a failed QV_CHECK in debug builds) re-run the program rather than fork a threaded one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::ExpectErrorLog::InstallListener();
  return RUN_ALL_TESTS();
}
