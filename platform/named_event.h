#pragma once
// Named kernel events, visible to other processes.

namespace platform {

#if defined(_WIN32)
// The event of that name, created or opened; null on failure. Kept until the process ends.
void* CreateNamedEvent(const char* name, bool manualReset, bool initiallySignalled);
#endif

}  // namespace platform
