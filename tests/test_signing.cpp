/*
 * Builds minisign command lines with every word single-quoted for a POSIX shell, runs them as a
 * host process, and reports whether the command exited with status 0. On Linux the command goes
 * through std::system. Under Wine it is written into a shell script started through Z:\bin\sh, and
 * its exit status arrives through a file that the script renames into place and that is polled for
 * up to 60 seconds. Paths handed to minisign first pass through HostPath, while MachinePath turns
 * build-machine paths into ones this program opens.
 */
#include "tests/test_signing.h"

#if defined(_WIN32)
#include <windows.h>

#include <chrono>
#include <thread>
#endif

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// One word of a POSIX shell command.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  // Each single quote ends the quoting, adds an escaped quote and reopens it, so it's becomes
  // 'it'\''s'.
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

#if defined(_WIN32)

// The Linux path Wine gives the Windows path.
std::string HostPath(const std::string& path) {
  using UnixName = char*(__cdecl*)(const WCHAR*);
  // When this lookup fails, as it does outside Wine, or when the conversion below returns null,
  // the result is an empty path.
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return {};
  // The first call measures the wide length including the terminator, and the second converts into
  // a buffer of exactly that size.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  char* name = unixName(wide.c_str());
  if (name == nullptr) return {};
  std::string result(name);
  // The name was handed out on the process heap, so it is copied first and then freed there.
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Runs the shell command as a Linux process, which Wine starts for a Linux program, and waits for
// the status it writes: Wine gives no handle to wait on.
bool RunHostCommand(const std::string& command) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  static int counter = 0;
  const std::string stem =
      std::string(folder) + "tavrix-sign-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
  const std::string script = stem + ".sh";
  const std::string status = stem + ".status";
  const std::string hostStatus = HostPath(status);
  // The status goes to a .part file that is then renamed, so the poll below never reads a
  // half-written number; the command's standard streams are detached.
  std::ofstream(script, std::ios::binary)
      << command << " </dev/null >/dev/null 2>&1\necho $? >" << ShellWord(hostStatus) << ".part && mv "
      << ShellWord(hostStatus) << ".part " << ShellWord(hostStatus) << "\n";
  std::string line = "sh " + HostPath(script);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  std::string code;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Checks every 20 ms until the status file yields a word or 60 seconds pass; on a timeout code
  // stays empty and the result is false.
  while (!(std::ifstream(status) >> code) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  DeleteFileA(script.c_str());
  DeleteFileA(status.c_str());
  return code == "0";
}

#else

std::string HostPath(const std::string& path) { return path; }
bool RunHostCommand(const std::string& command) {
  // Only a zero return counts as success; any nonzero exit, or a shell that cannot start, gives
  // false.
  return std::system((command + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}

#endif

bool RunMinisign(const std::vector<std::string>& arguments) {
  std::string command = ShellWord(TAVRIX_MINISIGN);
  for (const std::string& argument : arguments) command += " " + ShellWord(argument);
  return RunHostCommand(command);
}

}  // namespace

std::string MachinePath(std::string path) {
#if defined(_WIN32)
  for (char& c : path) c = c == '/' ? '\\' : c;
  // A Linux path such as /tmp/a becomes Z:\tmp\a.
  return "Z:" + path;
#else
  return path;
#endif
}

TestKeyPair BuildTestKeyPair() {
  return {MachinePath(TAVRIX_TEST_SIGNING_DIR "/test.key"), MachinePath(TAVRIX_TEST_SIGNING_DIR "/test.pub")};
}

std::optional<TestKeyPair> MakeKeyPair(const std::string& folder) {
  const TestKeyPair pair{folder + "other.key", folder + "other.pub"};
  if (!RunMinisign({"-G", "-W", "-s", HostPath(pair.secretKey), "-p", HostPath(pair.publicKey)})) return std::nullopt;
  return pair;
}

bool SignFile(const std::string& secretKey, const std::string& path, const std::string& signaturePath,
              const std::string& trustedComment, bool legacy) {
  std::vector<std::string> arguments = {
      "-S", "-s", HostPath(secretKey), "-m", HostPath(path), "-x", HostPath(signaturePath), "-t", trustedComment};
  if (legacy) arguments.push_back("-l");
  return RunMinisign(arguments);
}

std::string SignedComment(unsigned build, const std::string& name) {
  return "tavrix " + std::to_string(build) + " " + name;
}

bool SignForTest(const std::string& path, unsigned build, const std::string& name) {
  return SignFile(BuildTestKeyPair().secretKey, path, path + ".sig", SignedComment(build, name));
}
