#pragma once
// The last word of a crash the tool cannot handle: a minidump and a short text beside the
// executable, one message box that names them, then the process ends.
#include <functional>
#include <string>

// From now on a crash of any thread, and a C++ exception nobody catches, writes its report into
// `folder` (with its trailing separator) under `version`.
void InstallCrashHandler(const std::string& folder, const std::string& version);
// Work that must be done before the report even when the tool is crashing (a key it holds down is
// released); runs on the reporter's thread.
void SetCrashCleanup(std::function<void()> cleanup);
