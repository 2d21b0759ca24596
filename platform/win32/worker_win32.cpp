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

}  // namespace

Workers& SystemWorkers() {
  static Win32Workers workers;
  return workers;
}

}  // namespace platform
