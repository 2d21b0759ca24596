/*
 * Turns a frame's delay into milliseconds: delay 7 gives 70 ms, delay 2 gives 100 ms.
 */
#include "ui/skin/gif_timing.h"

std::optional<unsigned> FrameWaitMilliseconds(int delay, unsigned fixedInterval) {
  if (fixedInterval != 0) return fixedInterval;
  if (delay < 0) return std::nullopt;
  if (delay < 5) return 100u;
  return static_cast<unsigned>(delay) * 10u;
}
