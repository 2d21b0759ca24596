#pragma once
// The companion library's one export, as the tool calls it.

constexpr const char* kTvocommLibrary = "tvocomm.dll";
constexpr const char* kIsRunExport = "IsRun";

// The instance name start-up asks about.
constexpr const char* kInstanceName = "NEW___MORLA_QUORREL__";

// Non-zero lets the tool start; the argument is the instance name as a zero-terminated text.
extern "C" {
typedef unsigned char(__cdecl* IsRunFunction)(const char* instanceName);
}
