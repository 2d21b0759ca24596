#pragma once
// What another process holds, read from outside: kernel handles, GDI and USER objects, top-level
// windows, private and resident memory.
#include <windows.h>

#include <cstdint>
#include <string>

struct ProcessResources {
  DWORD handles = 0;               // from the system's handle table
  DWORD gdiObjects = 0;            // GetGuiResources: always 0 under Wine
  DWORD userObjects = 0;           // likewise
  DWORD windows = 0;               // its top-level windows and their children
  std::uint64_t privateBytes = 0;  // PROCESS_MEMORY_COUNTERS_EX.PrivateUsage, else the host's RssAnon
  const char* privateSource = "PrivateUsage";
  std::uint64_t workingSet = 0;
};

// `executable` is the process's program file: when Wine answers no private memory, it finds the
// Linux process whose command line names it and reads its anonymous resident memory.
ProcessResources ResourcesOf(DWORD processId, const std::string& executable);

// "handles 123, GDI 0, USER 0, windows 17, private 12.3 MB (PrivateUsage), working set 45.6 MB"
std::string DescribeResources(const ProcessResources& resources);
