#pragma once
// Loading the tool's companion libraries, which live beside the executable.

namespace platform {

#if defined(_WIN32)
// Loads the library of that file name from the executable's folder only, never from the current
// folder or the search path; its own dependencies are looked for in that folder first.
// The module handle, or null when it is not there or cannot be loaded.
void* LoadLibraryBesideExecutable(const char* fileName);
#endif

}  // namespace platform
