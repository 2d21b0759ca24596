/*
 * Starts the café client hidden through the shell and keeps the handle of the last start. Stop
 * ends that process, then asks EndIfImage to end each listed process with the client's file name,
 * matched against the client's program path.
 */
#include "services/cafe_client.h"

#include <algorithm>

#include "services/bonus_downloads.h"
#include "services/run_program.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// File names of processes are compared as the system compares them; the client's name is ASCII.
bool IsClientName(const std::string& exeName) {
  const std::string name = kCafeProcess;
  return exeName.size() == name.size() &&
         std::equal(exeName.begin(), exeName.end(), name.begin(), [](char a, char b) { return LowerAscii(a) == b; });
}

}  // namespace

CafeClient::CafeClient(platform::Processes& processes, const std::string& appPath)
    : m_processes(processes), m_strProgram(CafeClientPath(appPath)) {}

CafeClient::~CafeClient() { m_processes.CloseHandle(m_hProcess); }

bool CafeClient::Start() {
  std::uintptr_t process = 0;
  if (!m_processes.ShellRun("open", m_strProgram, "", GetFileDir(m_strProgram), platform::kShowHidden, process)) {
    // A handle the shell may have filled in is closed even when the start failed.
    m_processes.CloseHandle(process);
    return false;
  }
  // The previous handle is released without ending its process; only the newest start stays
  // tracked.
  m_processes.CloseHandle(m_hProcess);
  m_hProcess = process;
  return true;
}

void CafeClient::Stop() {
  if (m_hProcess != 0) {
    m_processes.EndStarted(m_hProcess);
    m_processes.CloseHandle(m_hProcess);
    m_hProcess = 0;
  }
  for (const platform::ProcessEntry& process : m_processes.List()) {
    // The path check inside EndIfImage keeps a same-named program elsewhere running.
    if (IsClientName(process.exeName)) m_processes.EndIfImage(process.id, m_strProgram);
  }
}
