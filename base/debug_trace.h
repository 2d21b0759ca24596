#pragma once
// Diagnostic traces to the debugger output, callable from any thread.
#include <cstdarg>
#include <cstdio>

#if defined(__MINGW32__)
#define TAVRIX_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#else
#define TAVRIX_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

constexpr int kDebugTraceBuffer = 512;

// Formats into a zero-filled buffer, at most 511 characters; a longer text is cut and still
// ends with a zero byte.
void FormatDebugTrace(char (&buffer)[kDebugTraceBuffer], const char* format, va_list args);

// printf-style trace; never fails, never shows anything, writes no file. The last ones are kept
// for a crash report.
void DebugTrace(const char* format, ...) TAVRIX_PRINTF_FORMAT(1, 2);
