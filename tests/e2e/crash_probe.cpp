// A program that crashes on purpose under the tool's crash handler, its reports going beside it:
// "fault" writes through a null pointer, "throw" lets a C++ exception escape, "twice" makes two
// threads fault at the same moment. It traces "crash probe: <mode>" first.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "app/app_path.h"
#include "app/build_info.h"
#include "app/debug_trace.h"
#include "app/win32/crash_handler.h"

namespace {

void Fault() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  InstallCrashHandler(AppDirectoryOf(self), kVersionText);
  const std::string mode = arguments;
  DebugTrace("crash probe: %s", mode.c_str());
  if (mode == "throw") throw std::runtime_error("nobody catches this");
  if (mode == "twice") {
    std::thread other(Fault);
    Fault();
    other.join();
  }
  Fault();
  return 0;
}
