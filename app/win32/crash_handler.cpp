#include "app/win32/crash_handler.h"

#include <windows.h>
#include <dbghelp.h>

#include <atomic>
#include <ctime>
#include <exception>

#include "app/crash_report.h"
#include "app/trace_history.h"

namespace {

constexpr const char* kCaption = "飞车Tavrix";
constexpr UINT kTerminationExitCode = 3;  // what abort() would end with

std::string g_folder;
std::string g_version;
std::atomic<int> g_crashed{0};
std::function<void()> g_cleanup;

struct Crash {
  EXCEPTION_POINTERS* pointers;  // null for a C++ termination
  DWORD thread;
};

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
  if (crash.pointers == nullptr) return facts;
  const EXCEPTION_RECORD& record = *crash.pointers->ExceptionRecord;
  facts.code = record.ExceptionCode;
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

// dbghelp.dll is loaded only when a crash needs it, so it costs the start-up nothing.
void WriteDump(const std::string& path, const Crash& crash) {
  using WriteFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                      PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
  const HMODULE dbghelp = LoadLibraryA("dbghelp.dll");
  if (dbghelp == nullptr) return;
  const auto write =
      reinterpret_cast<WriteFunction>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (write != nullptr && file != INVALID_HANDLE_VALUE) {
    MINIDUMP_EXCEPTION_INFORMATION exception{crash.thread, crash.pointers, FALSE};
    write(GetCurrentProcess(), GetCurrentProcessId(), file,
          static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo),
          crash.pointers != nullptr ? &exception : nullptr, nullptr, nullptr);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void WriteText(const std::string& path, const std::string& text) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// Runs on a thread of its own: the crashed thread may have no stack left.
DWORD WINAPI ReportCrash(void* parameter) {
  const Crash& crash = *static_cast<const Crash*>(parameter);
  if (g_cleanup) g_cleanup();
  const CrashFacts facts = FactsOf(crash);
  const std::string stem = CrashFileStem(facts.localTime);
  WriteDump(g_folder + stem + ".dmp", crash);
  WriteText(g_folder + stem + ".txt", CrashReportText(facts));
  MessageBoxA(nullptr, CrashNoticeText(g_folder, stem).c_str(), kCaption,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
  return 0;
}

// The first crash reports; any later one waits for the end of the process.
void ReportOnce(EXCEPTION_POINTERS* pointers) {
  if (g_crashed.exchange(1) != 0) Sleep(INFINITE);
  Crash crash{pointers, GetCurrentThreadId()};
  const HANDLE reporter = CreateThread(nullptr, 0, ReportCrash, &crash, 0, nullptr);
  if (reporter == nullptr) return;
  WaitForSingleObject(reporter, INFINITE);
  CloseHandle(reporter);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  ReportOnce(pointers);
  return EXCEPTION_EXECUTE_HANDLER;
}

void OnTermination() {
  ReportOnce(nullptr);
  TerminateProcess(GetCurrentProcess(), kTerminationExitCode);
}

}  // namespace

void InstallCrashHandler(const std::string& folder, const std::string& version) {
  g_folder = folder;
  g_version = version;
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate(OnTermination);
}

void SetCrashCleanup(std::function<void()> cleanup) { g_cleanup = std::move(cleanup); }
