/*
 * Starts each piece of work on its own detached thread. A thread that cannot be created gives
 * false instead of throwing.
 */
#include <system_error>
#include <thread>
#include <utility>

#include "platform/worker.h"

namespace platform {
namespace {

class PosixWorkers final : public Workers {
 public:
  bool Start(std::function<void()> work) override {
    try {
      std::thread(std::move(work)).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
};

}  // namespace

Workers& SystemWorkers() {
  static PosixWorkers workers;
  return workers;
}

}  // namespace platform
