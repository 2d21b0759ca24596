#pragma once
// The executable's directory, on which every file name of the tool is built.
#include <string>

// Directory of the running executable with a trailing backslash; set once at start-up.
extern std::string g_strAppPath;

// The directory part of a full executable path: everything up to and including the last backslash.
std::string AppDirectoryOf(const std::string& exePath);

// g_strAppPath + file name, built anew at every access.
std::string AppFilePath(const char* fileName);
