#pragma once
// The debugger output channel: a debugger or trace viewer may read it, or nobody.

namespace platform {

void WriteDebugOutput(const char* text);

}  // namespace platform
