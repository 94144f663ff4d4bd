// SPDX-License-Identifier: MIT
#include "cli/boundary.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace tsuzuri::cli {
namespace {

// Checks both ways out of CatchEscaped: a body that throws becomes one line on stderr, prefixed
// with the given program name, and kEscapedStatus, while a body that returns keeps its own status.
TEST(CatchEscapedTest, ReportsWhatEscapesWithStatus1) {
  struct Case {
    const char* name;
    // The throwing lambdas spell out -> int, since one that only throws would be deduced as void
    // and not convert.
    std::function<int()> body;
    const char* message;
  };
  const Case cases[] = {
      {"RuntimeError", [] () -> int { throw std::runtime_error("bad code page"); },
       "tsuzuri-cli: bad code page\n"},
      {"OutOfMemory", [] () -> int { throw std::bad_alloc(); }, "tsuzuri-cli: std::bad_alloc\n"},
      {"NotAnException", [] () -> int { throw 7; }, "tsuzuri-cli: unexpected error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CatchEscaped("tsuzuri-cli", c.body), kEscapedStatus);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
  }
}

TEST(CatchEscapedTest, PassesTheBodysStatusOn) {
  for (int status : {0, 2, 3}) EXPECT_EQ(CatchEscaped("p", [status] { return status; }), status);
}

}  // namespace
}  // namespace tsuzuri::cli
