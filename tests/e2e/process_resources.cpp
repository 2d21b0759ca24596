/*
 * Gathers what a process holds, found by its id, from outside it: its kernel handle count, the
 * windows it owns, its GDI and USER object counts and its memory counters. Under Wine, private
 * memory can read back as zero. In that case the figure comes from the host: a shell command finds
 * the matching Linux process and writes its RssAnon to a temporary file that is read back through
 * Wine's drive mapping. DescribeResources formats the result as one line.
 */
#include "tests/e2e/process_resources.h"

#include <psapi.h>

#include <cstdio>
#include <fstream>

#include "tests/e2e/x_display.h"
#include "tests/process_handles.h"

namespace {

struct WindowCount {
  DWORD processId;
  DWORD count;
};

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  // EnumChildWindows reaches every descendant, so each nested child is counted too.
  ++reinterpret_cast<WindowCount*>(data)->count;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
  auto* windows = reinterpret_cast<WindowCount*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of other processes are skipped, but enumeration goes on.
  if (owner != windows->processId) return TRUE;
  ++windows->count;
  EnumChildWindows(window, CountChild, data);
  return TRUE;
}

DWORD WindowsOf(DWORD processId) {
  WindowCount windows{processId, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  return windows.count;
}

// The Linux process's RssAnon, read by the host: Wine answers no private memory for another
// process. The first letter in brackets keeps the shell that searches from finding itself.
std::uint64_t HostAnonymousBytes(const std::string& executable) {
  // For example, "C:\bin\Tavrix.exe" becomes "[C]:.bin.Tavrix.exe". Each backslash turns into '.',
  // which matches any single character in pgrep's pattern.
  std::string pattern = "[" + executable.substr(0, 1) + "]" + executable.substr(1);
  for (char& c : pattern) c = c == '\\' ? '.' : c;
  // The file is named after this test process's id, so test processes running at the same time do
  // not share it.
  const std::string file = "/tmp/tavrix-resources-" + std::to_string(GetCurrentProcessId());
  const std::string command = "awk '/^RssAnon:/ {print $2}' /proc/$(pgrep -f -n '" + pattern + "')/status > " + file;
  if (RunHostCommand(command) != 0) return 0;
  // Under Wine, Z: maps the host's root folder, so the host's /tmp file is opened as
  // Z:\tmp\tavrix-resources-<id>.
  std::string windowsPath = "Z:" + file;
  for (char& c : windowsPath) c = c == '/' ? '\\' : c;
  std::uint64_t kilobytes = 0;
  std::ifstream(windowsPath) >> kilobytes;
  DeleteFileA(windowsPath.c_str());
  // RssAnon is given in kilobytes, so the value is multiplied by 1024.
  return kilobytes * 1024;
}

double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

ProcessResources ResourcesOf(DWORD processId, const std::string& executable) {
  ProcessResources resources;
  resources.handles = HandlesOfProcess(processId);
  resources.windows = WindowsOf(processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  // Without a handle, the GDI, USER and memory figures stay zero and the host fallback is not
  // tried.
  if (process == nullptr) return resources;
  resources.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  resources.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    resources.privateBytes = memory.PrivateUsage;
    resources.workingSet = memory.WorkingSetSize;
  }
  CloseHandle(process);
  // Zero means either that GetProcessMemoryInfo failed or that it answered no private memory.
  if (resources.privateBytes == 0) {
    resources.privateBytes = HostAnonymousBytes(executable);
    resources.privateSource = "RssAnon of the Linux process";
  }
  return resources;
}

std::string DescribeResources(const ProcessResources& r) {
  // snprintf cuts a longer line to fit the buffer.
  char text[240];
  std::snprintf(text, sizeof text,
                "handles %lu, GDI %lu, USER %lu, windows %lu, private %.2f MB (%s), working set %.1f MB", r.handles,
                r.gdiObjects, r.userObjects, r.windows, Megabytes(r.privateBytes), r.privateSource,
                Megabytes(r.workingSet));
  return text;
}
