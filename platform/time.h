#pragma once
// Pauses, the current time and a window's timers, so that logic can run in virtual time under test.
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

// The timers of one window: a started timer fires on the window's thread every period until it is
// stopped; starting a running timer restarts it with the new period. Callable from any thread.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void StartTimer(unsigned id, std::uint32_t milliseconds) = 0;
  virtual void StopTimer(unsigned id) = 0;
};

}  // namespace platform
