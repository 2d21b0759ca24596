/*
 * Checks that FormatDebugTrace formats like printf into a buffer of kDebugTraceBuffer bytes and
 * keeps at most 511 characters plus a terminating zero. Off Windows it also checks that DebugTrace
 * sends the same cut text to stderr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_trace.h"

namespace {

std::string Format(const char* format, ...) TAVRIX_PRINTF_FORMAT(1, 2);

std::string Format(const char* format, ...) {
  char buffer[kDebugTraceBuffer];
  // Filling the buffer with 'Z' makes a missing terminator show up at the check below instead of
  // passing by chance.
  std::memset(buffer, 'Z', sizeof buffer);
  va_list args;
  va_start(args, format);
  FormatDebugTrace(buffer, format, args);
  va_end(args);
  EXPECT_EQ(buffer[kDebugTraceBuffer - 1], '\0');
  return std::string(buffer);
}

TEST(DebugTrace, FormatsLikePrintf) {
  EXPECT_EQ(Format("%s=%d|%s\n", "RunAdd", 1, "起跑加速"), "RunAdd=1|起跑加速\n");
  EXPECT_EQ(Format("%d|%d", -1, -1), "-1|-1");
}

TEST(DebugTrace, CutsAt511Characters) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  // The cases around 511 show where the cut falls: 511 characters are kept whole, and 512 or more
  // lose everything past 511.
  for (const Case c : {Case{0, 0}, Case{510, 510}, Case{511, 511}, Case{512, 511}, Case{600, 511}}) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    EXPECT_EQ(Format("%s", text.c_str()), text.substr(0, c.kept));
  }
}

#if !defined(_WIN32)
// Off Windows the trace is expected on stderr, cut to 511 characters with no line break added.
TEST(DebugTrace, ReachesTheDebugOutput) {
  testing::internal::CaptureStderr();
  DebugTrace("%s", std::string(600, 'y').c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(511, 'y'));
}
#endif

}  // namespace
