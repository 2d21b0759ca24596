/*
 * Each trace is formatted into its own stack buffer, kept in the trace history, then sent to the
 * debugger output.
 */
#include "base/debug_trace.h"

#include <cstdio>

#include "base/trace_history.h"
#include "platform/debug_output.h"

void FormatDebugTrace(char (&buffer)[kDebugTraceBuffer], const char* format, va_list args) {
  for (char& c : buffer) c = '\0';
  std::vsnprintf(buffer, kDebugTraceBuffer, format, args);
}

void DebugTrace(const char* format, ...) {
  char buffer[kDebugTraceBuffer];
  va_list args;
  va_start(args, format);
  FormatDebugTrace(buffer, format, args);
  va_end(args);
  RememberTrace(buffer);
  platform::WriteDebugOutput(buffer);
}
