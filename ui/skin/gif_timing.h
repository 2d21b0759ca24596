#pragma once
// How long an animation frame stays on screen.
#include <optional>

// The fixed interval when one is set (not 0); otherwise the frame's delay in hundredths of a
// second, 100 ms for delays below 5. A frame without a delay of its own (-1) has no time limit:
// nothing is answered and it stays until the animation is stopped.
std::optional<unsigned> FrameWaitMilliseconds(int delay, unsigned fixedInterval);
