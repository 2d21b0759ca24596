#include "app/win32/crash_handler.h"

#include <windows.h>
#include <dbghelp.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <exception>
#include <functional>
#include <vector>

#include "app/crash_report.h"
#include "base/trace_history.h"

namespace {

constexpr const char* kCaption = "飞车Tavrix";
constexpr UINT kTerminationExitCode = 3;  // what abort() would end with
// The crashed thread waits this long for the files, then this long for the player's answer; the
// process ends after either, so a reporter that hangs never keeps a broken tool alive.
constexpr DWORD kWriteWait = 30000;
constexpr DWORD kAnswerWait = 10 * 60 * 1000;

using WriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                        PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
using GetOptionsFunction = DWORD(WINAPI*)();
using SetOptionsFunction = DWORD(WINAPI*)(DWORD);

struct Crash {
  EXCEPTION_POINTERS* pointers;  // null for a C++ termination or abort()
  std::uint32_t code;
  DWORD thread;
};

// Everything the report needs is made when the handler is installed: a crashed thread may have no
// stack or heap left to start a thread or load a library with.
std::string g_folder;
std::string g_version;
std::function<void()> g_cleanup;
std::atomic<int> g_crashed{0};
Crash g_crash{};
HANDLE g_crashSignal = nullptr;   // set by the crashed thread
HANDLE g_filesWritten = nullptr;  // set by the reporter once the files are done
HANDLE g_answered = nullptr;      // set by the reporter once the notice is answered
WriteDumpFunction g_writeDump = nullptr;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

CrashFacts FactsOf(const Crash& crash) {
  CrashFacts facts;
  facts.version = g_version;
  facts.localTime = LocalNow();
  facts.thread = crash.thread;
  facts.traces = RecentTraces();
  facts.code = crash.code;
  if (crash.pointers == nullptr) return facts;
  const EXCEPTION_RECORD& record = *crash.pointers->ExceptionRecord;
  facts.address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
  HMODULE module = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(record.ExceptionAddress), &module)) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    const std::string file = path;
    facts.module = file.substr(file.find_last_of("\\/") + 1);
    facts.moduleOffset = facts.address - reinterpret_cast<std::uintptr_t>(module);
  }
  return facts;
}

// dbghelp.dll from the system folder only: a copy beside the tool would run inside it.
WriteDumpFunction LoadDumpWriter() {
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const HMODULE dbghelp = LoadLibraryA((std::string(system, length) + "\\dbghelp.dll").c_str());
  if (dbghelp == nullptr) return nullptr;
  // A dump needs no symbols: a dbghelp that would read every module's debug information while it
  // writes (Wine's does) could outlast the crashed thread's wait, and the player would get no notice.
  const auto getOptions =
      reinterpret_cast<GetOptionsFunction>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "SymGetOptions")));
  const auto setOptions =
      reinterpret_cast<SetOptionsFunction>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "SymSetOptions")));
  if (getOptions != nullptr && setOptions != nullptr) setOptions(getOptions() | SYMOPT_DEFERRED_LOADS);
  return reinterpret_cast<WriteDumpFunction>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

// A file that is whole, or none: a part left by a failed write is deleted.
bool WriteDump(const std::string& path, const Crash& crash) {
  if (g_writeDump == nullptr) return false;
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  MINIDUMP_EXCEPTION_INFORMATION exception{crash.thread, crash.pointers, FALSE};
  const bool written = g_writeDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                                   static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo),
                                   crash.pointers != nullptr ? &exception : nullptr, nullptr, nullptr) != FALSE;
  CloseHandle(file);
  if (!written) DeleteFileA(path.c_str());
  return written;
}

bool WriteText(const std::string& path, const std::string& text) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool written =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) != FALSE && done == text.size();
  CloseHandle(file);
  if (!written) DeleteFileA(path.c_str());
  return written;
}

// The reporter's thread, started with the handler: it sleeps until a crash, writes the files and
// shows the one notice.
DWORD WINAPI Reporter(void*) {
  WaitForSingleObject(g_crashSignal, INFINITE);
  if (g_cleanup) g_cleanup();
  const CrashFacts facts = FactsOf(g_crash);
  const std::string stem = CrashFileStem(facts.localTime);
  std::vector<std::string> written;
  if (WriteDump(g_folder + stem + ".dmp", g_crash)) written.push_back(stem + ".dmp");
  if (WriteText(g_folder + stem + ".txt", CrashReportText(facts))) written.push_back(stem + ".txt");
  SetEvent(g_filesWritten);
  MessageBoxA(nullptr, CrashNoticeText(g_folder, written).c_str(), kCaption,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
  SetEvent(g_answered);
  return 0;
}

// The first crash reports and ends the process, however the report goes; any later one waits for
// that end.
[[noreturn]] void ReportAndEnd(EXCEPTION_POINTERS* pointers, std::uint32_t code, UINT exitCode) {
  if (g_crashed.exchange(1) != 0) Sleep(INFINITE);
  g_crash = {pointers, code, GetCurrentThreadId()};
  if (g_crashSignal != nullptr && SetEvent(g_crashSignal)) {
    if (WaitForSingleObject(g_filesWritten, kWriteWait) == WAIT_OBJECT_0) WaitForSingleObject(g_answered, kAnswerWait);
  }
  TerminateProcess(GetCurrentProcess(), exitCode);
  for (;;) Sleep(INFINITE);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  ReportAndEnd(pointers, code, code);
}

void OnTermination() { ReportAndEnd(nullptr, kTerminationCode, kTerminationExitCode); }

void OnAbort(int) { ReportAndEnd(nullptr, kAbortCode, kTerminationExitCode); }

}  // namespace

void InstallCrashHandler(const std::string& folder, const std::string& version) {
  g_folder = folder;
  g_version = version;
  g_writeDump = LoadDumpWriter();
  g_crashSignal = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_filesWritten = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_answered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE reporter = CreateThread(nullptr, 0, Reporter, nullptr, 0, nullptr);
  if (reporter != nullptr) {
    CloseHandle(reporter);
  } else {
    g_crashSignal = nullptr;  // no report can come: a crash ends the process at once
  }
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate(OnTermination);
  std::signal(SIGABRT, OnAbort);
}

void SetCrashCleanup(std::function<void()> cleanup) { g_cleanup = std::move(cleanup); }
