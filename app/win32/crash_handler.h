#pragma once
// The last word of a crash the tool cannot handle: a minidump and a short text beside the
// executable, one message box that names them, then the process ends.
#include <string>

// From now on a crash of any thread, and a C++ exception nobody catches, writes its report into
// `folder` (with its trailing separator) under `version`.
void InstallCrashHandler(const std::string& folder, const std::string& version);
