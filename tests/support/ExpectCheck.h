#pragma once
// EXPECT_CHECK_FAILS(statement, text): the statement breaks a QV_CHECK whose log line contains `text` (plain
// text, no regular expression characters). Debug and sanitizer builds abort on a failed check, so there it
// is a death test; optimised builds throw engine::CheckFailure.
#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "support/ExpectErrorLog.h"

#ifdef NDEBUG
#define EXPECT_CHECK_FAILS(statement, text)                                                           \
  do {                                                                                                \
    ::testsupport::ExpectErrorLog qvCheckLine("check failed (");                                      \
    EXPECT_THROW(statement, ::engine::CheckFailure);                                                  \
    for (const std::string& l : qvCheckLine.Lines()) EXPECT_NE(l.find(text), std::string::npos) << l; \
  } while (false)
#else
#define EXPECT_CHECK_FAILS(statement, text) EXPECT_DEATH(statement, text)
#endif
