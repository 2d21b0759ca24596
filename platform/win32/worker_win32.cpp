#include <windows.h>

#include <memory>
#include <utility>

#include "platform/worker.h"

namespace platform {
namespace {

DWORD WINAPI RunWork(LPVOID parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

// A work and the module reference that keeps its code loaded.
struct HeldWork {
  std::function<void()> work;
  HMODULE module;
};

// Runs the work, then lets go of the module, which may unload it: the thread ends without
// returning into the module's code.
DWORD WINAPI RunHeldWork(LPVOID parameter) {
  HMODULE module = nullptr;
  {
    const std::unique_ptr<HeldWork> held(static_cast<HeldWork*>(parameter));
    module = held->module;
    held->work();
  }
  FreeLibraryAndExitThread(module, 0);
}

class Win32Workers final : public Workers {
 public:
  bool Start(std::function<void()> work) override {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    HANDLE thread = CreateThread(nullptr, 0, RunWork, owned.get(), 0, nullptr);
    if (thread == nullptr) return false;
    owned.release();
    CloseHandle(thread);
    return true;
  }
};

class LibraryHoldingWorkers final : public Workers {
 public:
  bool Start(std::function<void()> work) override {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunHeldWork), &module)) {
      return false;
    }
    auto held = std::make_unique<HeldWork>(HeldWork{std::move(work), module});
    HANDLE thread = CreateThread(nullptr, 0, RunHeldWork, held.get(), 0, nullptr);
    if (thread == nullptr) {
      FreeLibrary(module);
      return false;
    }
    held.release();
    CloseHandle(thread);
    return true;
  }
};

}  // namespace

Workers& SystemWorkers() {
  static Win32Workers workers;
  return workers;
}

Workers& LibraryWorkers() {
  static LibraryHoldingWorkers workers;
  return workers;
}

}  // namespace platform
