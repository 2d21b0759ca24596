#pragma once
// Starting a downloaded program.
#include <cstdint>
#include <string>

#include "platform/processes.h"

// The folder part of a path: up to and including its last "\" (a GBK character's second byte is
// no separator), else its last "/"; empty when it has neither.
std::string GetFileDir(const std::string& path);

// Starts the program at `path` with `arguments`, its working folder the path's own. A file ending in
// ".dat" or ".download" is first created as a process directly; when that fails, or for any other
// file, the shell runs it, a ".dat" file through a copy named ".exe" beside it. The started
// process's handle goes to `process` (0 when none); the caller closes it.
bool RunProgram(platform::Processes& processes, const std::string& path, std::uintptr_t& process,
                const std::string& arguments);
