#pragma once
// Time that moves only when someone pauses: a pause of n milliseconds returns at once, n later.
#include <atomic>

#include "platform/time.h"

namespace platform::sim {

class VirtualTime final : public Time {
 public:
  void Pause(std::uint32_t milliseconds) override { now_ += milliseconds; }
  std::uint64_t NowMilliseconds() override { return now_; }

 private:
  std::atomic<std::uint64_t> now_{0};
};

}  // namespace platform::sim
