/*
 * Starts a downloaded program, first as a direct process and then through the shell, with the
 * program's own folder as its working folder.
 */
#include "services/run_program.h"

#include "base/app_path.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kDatEnding = ".dat";

}  // namespace

std::string GetFileDir(const std::string& path) {
  std::string folder = AppDirectoryOf(path);
  if (!folder.empty()) return folder;
  const std::size_t slash = path.rfind('/');
  // When AppDirectoryOf gives nothing, the folder ends with the last "/": "a/b/c.exe" gives
  // "a/b/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool RunProgram(platform::Processes& processes, const std::string& path, std::uintptr_t& process,
                const std::string& arguments) {
  process = 0;
  const bool dat = EndsWith(path, kDatEnding);
  if ((dat || EndsWith(path, ".download")) && processes.Create(path, arguments, GetFileDir(path), process)) {
    return true;
  }
  std::string program = path;
  if (dat) {
    // If creating "x/a.dat" fails, it is copied to "x/a.exe" and the shell runs that copy. A
    // failed ".download" goes to the shell as it stands.
    program = path.substr(0, path.size() - std::string(kDatEnding).size()) + ".exe";
    platform::CopyFileReplacing(path, program);
  }
  return processes.ShellRun("", program, arguments, GetFileDir(program), platform::kShowNormal, process);
}
