#include <cstdio>

#include "platform/debug_output.h"

namespace platform {

// Linux has no debugger output: traces go to standard error, as Wine prints them.
void WriteDebugOutput(const char* text) { std::fputs(text, stderr); }

}  // namespace platform
