#pragma once
// The last traces of this process, kept in memory for the crash report.
#include <string>
#include <vector>

constexpr std::size_t kTraceHistoryLength = 32;

// Keeps a copy of one trace, dropping the oldest once kTraceHistoryLength are kept.
void RememberTrace(const char* text);

// The kept traces, oldest first. When another thread holds the history at that moment (it may be
// the thread that crashed), nothing rather than a wait.
std::vector<std::string> RecentTraces();
