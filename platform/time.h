#pragma once
// Pauses and the current time, so that logic can run in virtual time under test.
#include <cstdint>

namespace platform {

class Time {
 public:
  virtual ~Time() = default;
  // Returns after at least that many milliseconds.
  virtual void Pause(std::uint32_t milliseconds) = 0;
  // Milliseconds on a clock that never goes back.
  virtual std::uint64_t NowMilliseconds() = 0;
};

// The system's own clock.
Time& SystemTime();

}  // namespace platform
