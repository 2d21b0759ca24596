/*
 * Gives the process one shared clock, read from CLOCK_MONOTONIC, and a sleep that lasts its full
 * time.
 */
#include <time.h>

#include <cerrno>

#include "platform/time.h"

namespace platform {
namespace {

class PosixTime final : public Time {
 public:
  void Pause(std::uint32_t milliseconds) override {
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // After a signal, nanosleep writes the time still left into left, and the loop sleeps that
    // remainder.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
  std::uint64_t NowMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 2 s and 345678901 ns give 2345 ms.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  }
};

}  // namespace

Time& SystemTime() {
  static PosixTime time;
  return time;
}

}  // namespace platform
