// A program that crashes on purpose under the tool's crash handler, its reports going beside it:
// "fault" writes through a null pointer, "throw" lets a C++ exception escape, "twice" makes two
// threads fault at the same moment, "overflow" runs out of stack, "abort" calls abort(), and
// "unwritable" faults with its reports going to a folder that cannot be written. It traces
// "crash probe: <mode>" first.
#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/win32/crash_handler.h"
#include "base/app_path.h"
#include "base/debug_trace.h"
#include "tavrix_version.h"

namespace {

void Fault() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

// Each call keeps a page of its own on the stack until there is none left: the recursion without
// end is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Overflow(int depth) {
  volatile char page[4096];
  page[depth % sizeof page] = static_cast<char>(depth);
  return Overflow(depth + 1) + page[0];
}
#pragma GCC diagnostic pop

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string mode = arguments;
  InstallCrashHandler(mode == "unwritable" ? AppDirectoryOf(self) + "missing\\folder\\" : AppDirectoryOf(self),
                      kVersionText);
  DebugTrace("crash probe: %s", mode.c_str());
  if (mode == "throw") throw std::runtime_error("nobody catches this");
  if (mode == "abort") std::abort();
  if (mode == "overflow") return Overflow(0);
  if (mode == "twice") {
    std::thread other(Fault);
    Fault();
    other.join();
  }
  Fault();
  return 0;
}
