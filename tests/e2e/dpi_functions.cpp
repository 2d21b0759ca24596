/*
 * Resolves the four user32 DPI functions by name once, on first call, and gives every caller the
 * same table; any function that cannot be found stays null, which Present() reports.
 */
#include "tests/e2e/dpi_functions.h"

namespace {

template <typename Function>
void Load(HMODULE user32, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

const DpiFunctions& Dpi() {
  // A function-local static, so the lookup runs once even when threads call Dpi() together.
  static const DpiFunctions functions = [] {
    DpiFunctions loaded;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    Load(user32, "SetThreadDpiAwarenessContext", loaded.set);
    Load(user32, "GetThreadDpiAwarenessContext", loaded.get);
    Load(user32, "GetWindowDpiAwarenessContext", loaded.ofWindow);
    Load(user32, "AreDpiAwarenessContextsEqual", loaded.equal);
    return loaded;
  }();
  return functions;
}
