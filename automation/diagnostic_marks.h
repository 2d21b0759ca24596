#pragma once
// Where the automation looks at a game window, drawn on a picture of it: the start marks, the
// ready probe, the re-arm mark and the dance strip of its size class, each with its label. The
// places come from the functions the automation itself probes with.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

// Pixels of a picture, rows top down, each 0x00RRGGBB (as a capture delivers them).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// One thing the automation looks at: probed pixels (each drawn as a ring around it, the pixel
// itself left as captured) or a searched area (drawn as its outline).
struct DiagnosticMark {
  std::string label;
  std::vector<platform::Point> points;
  platform::Rect area;  // empty for probed pixels
  std::uint32_t colour = 0;
};

// The ring's distance from its probed pixel.
constexpr int kMarkRingRadius = 3;

// The marks of a game window with that outer rectangle, in client coordinates, in the order the
// automation reads them: START A, B, C, READY (its eight points), REARM, DANCE CLASS n.
std::vector<DiagnosticMark> DiagnosticMarks(const platform::Rect& outer, bool windows7);

// Draws the marks and their labels; a label goes where it covers no probed pixel and no ring.
void DrawMarks(Picture& picture, std::span<const DiagnosticMark> marks);
