#pragma once
// How a start of the tool hands a swap that a crash or a power cut cut off to the updater. Only
// another process can replace the tool's program, so the tool starts the updater with this switch
// and its own process identifier, and ends; the updater waits for that process to end, finishes or
// undoes the swap, and starts the tool again.
constexpr const char* kRecoverSwitch = "/recover";
// Held by a running updater for its whole life: a tool it started leaves the journal to it.
constexpr const char* kUpdaterRunningMutex = "TavrixUpdaterRunning";
