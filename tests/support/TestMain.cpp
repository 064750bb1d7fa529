// The main of every test program: GoogleTest, plus the listener that fails a test on an error log line it
// did not expect (support/ExpectErrorLog.h).
#include <gtest/gtest.h>

#include "support/ExpectErrorLog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::ExpectErrorLog::InstallListener();
  return RUN_ALL_TESTS();
}
