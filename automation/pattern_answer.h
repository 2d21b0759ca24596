#pragma once
// The answer of a colour-pattern search as a point: only a real "x|y" hit counts.
#include <optional>
#include <string_view>

#include "platform/game_desktop.h"

// The client coordinates of "x|y"; nothing for "-1|-1", "re NULL" (the area could not be
// captured) or any other text that is not two decimal numbers around one "|".
std::optional<platform::Point> PatternHit(std::string_view answer);
