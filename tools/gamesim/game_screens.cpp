/*
 * Renders each simulated screen into a Canvas the size of the window's client area. The elements a
 * reader looks for are placed with the position helpers and game:: tables that the included
 * headers provide: the ready-probe pixels, the room-name pattern, the start-signal lights, the
 * teal re-arm mark and the dance strip. DrawScreen picks a painter from ScreenContent, then draws
 * the status line over whatever it painted. The window code also calls RoomNameAnchor and
 * RoomNameField to place its edit control, so the painted field and the real control share one
 * rectangle. ScreenNamed and ScreenName both read kScreenNames, one in each direction.
 */
#include "tools/gamesim/game_screens.h"

#include <algorithm>
#include <array>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/pattern_text.h"
#include "tools/gamesim/dance_icons.h"

namespace {

using platform::Color;
using platform::MakeColor;
using platform::Rect;

constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kHeaderTop = MakeColor(46, 74, 150);
constexpr Color kHeaderBottom = MakeColor(22, 36, 84);
constexpr Color kRoomTop = MakeColor(30, 44, 92);
constexpr Color kRoomBottom = MakeColor(12, 18, 44);
constexpr Color kNameBar = MakeColor(41, 41, 41);
constexpr Color kBadge = MakeColor(255, 170, 60);
constexpr Color kText = MakeColor(220, 228, 245);

// This one table serves both lookups, and its declared size must equal its entry count. A screen
// left out of it names as an empty string and cannot be named back.
constexpr std::array<std::pair<Screen, const char*>, 7> kScreenNames{{
    {Screen::kBlank, "blank"},
    {Screen::kRoom, "room"},
    {Screen::kReady, "ready"},
    {Screen::kStart, "start"},
    {Screen::kRace, "race"},
    {Screen::kRearm, "rearm"},
    {Screen::kDance, "dance"},
}};

// The button whose pixels the ready probe reads: lit while the room waits, grey afterwards.
void DrawReadyButton(Canvas& canvas, const ScreenFrame& frame, bool waiting) {
  // Narrow windows shift the button left by kNarrowProbeShift. The same narrow flag goes to
  // ReadyProbePoint below.
  const bool narrow = frame.outer.Width() < game::kNarrowWidth;
  const int shift = narrow ? game::kNarrowProbeShift : 0;
  const Rect button{38 - shift, 10, 94 - shift, 37};
  // Once the player is ready, the button turns grey and no probe pixels are set. The probe's exact
  // colours therefore appear only on the waiting screen.
  if (!waiting) {
    canvas.FillGradient(button, MakeColor(150, 150, 150), MakeColor(96, 96, 96));
    canvas.DrawText(button.left + 14, 20, "READY", 1, MakeColor(60, 60, 60));
    return;
  }
  canvas.FillGradient(button, kWhite, MakeColor(255, 236, 150));
  canvas.DrawText(button.left + 14, 20, "READY", 1, MakeColor(180, 70, 0));
  // These are set after the gradient and the label, so the exact probe colours overwrite both.
  for (const game::ProbePixel& p : game::kReadyProbe) {
    const platform::Point at = ReadyProbePoint(p, narrow);
    canvas.Set(at.x, at.y, MakeColor(p.r, p.g, p.b));
  }
}

// A dark bar with the room name (a white tag) and the orange rename badge at the anchor; the
// pattern's own pixels are set exactly.
void DrawRoomName(Canvas& canvas, const ScreenFrame& frame) {
  const platform::Point a = RoomNameAnchor(frame);
  // The bar runs from 322 px left of the anchor to 10 px right of it, and from 14 px above it to
  // 10 px below.
  canvas.FillRect({a.x - 322, a.y - 14, a.x + 10, a.y + 10}, kNameBar);
  canvas.DrawText(a.x - 300, a.y - 7, "ROOM NAME", 1, kText);
  canvas.FillRect({a.x - 196, a.y - 11, a.x - 30, a.y + 6}, kWhite);
  canvas.DrawText(a.x - 140, a.y - 6, "QQSPEED 8888", 1, MakeColor(30, 44, 92));
  // The badge square is filled first, so the next line's exact anchor colour replaces its centre
  // pixel.
  canvas.FillRect({a.x - 5, a.y - 5, a.x + 5, a.y + 5}, kBadge);
  canvas.Set(a.x, a.y, platform::ColorOfPattern(ParsePatternColor(game::kRoomNameAnchor)));
  const std::vector<int> numbers = ParsePatternNumbers(game::kRoomNamePoints);
  // The numbers are read as triples of dx, dy and colour, relative to the anchor. The k + 2 < size
  // test drops an incomplete tail: {3, -2, c, 5} sets one pixel at (a.x+3, a.y-2) and ignores the
  // 5.
  for (std::size_t k = 0; k + 2 < numbers.size(); k += 3) {
    canvas.Set(a.x + numbers[k], a.y + numbers[k + 1], platform::ColorOfPattern(numbers[k + 2]));
  }
  const Rect field = RoomNameField(frame);
  // A 1 px frame is drawn, then the white interior. Redraw moves the window's edit control onto
  // this same rectangle.
  canvas.FillRect({field.left - 1, field.top - 1, field.right + 1, field.bottom + 1}, MakeColor(120, 140, 190));
  canvas.FillRect(field, kWhite);
}

// waiting is true only for kRoom. It selects the lit ready button and the "YOU" label instead of
// "YOU - READY".
void DrawRoom(Canvas& canvas, const ScreenFrame& frame, bool waiting) {
  canvas.FillGradient({0, 0, canvas.Width(), canvas.Height()}, kRoomTop, kRoomBottom);
  canvas.FillGradient({0, 0, canvas.Width(), 44}, kHeaderTop, kHeaderBottom);
  canvas.DrawText(110, 15, "QQ SPEED ROOM", 2, kText);
  DrawReadyButton(canvas, frame, waiting);
  DrawRoomName(canvas, frame);
  // Four columns with a 20 px left margin and 7 px gaps. For example, a 1024-wide canvas gives
  // slotWidth (1024 - 60) / 4 = 241.
  const int slotWidth = (canvas.Width() - 60) / 4;
  const int top = RoomNameField(frame).bottom + 24;
  // There are two rows, starting 24 px below the field. The max keeps slots at least 20 px tall,
  // so on short canvases they may extend past the bottom edge.
  const int slotHeight = std::max((canvas.Height() - top - 40) / 2, 20);
  for (int slot = 0; slot < 8; ++slot) {
    const Rect r{20 + (slot % 4) * (slotWidth + 7), top + (slot / 4) * (slotHeight + 10),
                 20 + (slot % 4) * (slotWidth + 7) + slotWidth, top + (slot / 4) * (slotHeight + 10) + slotHeight};
    canvas.FillGradient(r, MakeColor(52, 70, 128), MakeColor(34, 46, 96));
    const std::string label = slot != 0 ? "PLAYER " + std::to_string(slot + 1) : waiting ? "YOU" : "YOU - READY";
    canvas.DrawText(r.left + 8, r.top + 8, label, 1, kText);
  }
}

// The player's car, from behind, at the bottom of the road.
void DrawCar(Canvas& canvas) {
  const int cx = canvas.Width() / 2;
  const int bottom = canvas.Height() - 40;
  canvas.FillRect({cx - 40, bottom - 8, cx - 24, bottom + 6}, MakeColor(20, 20, 24));
  canvas.FillRect({cx + 24, bottom - 8, cx + 40, bottom + 6}, MakeColor(20, 20, 24));
  canvas.FillRect({cx - 44, bottom - 50, cx + 44, bottom - 4}, MakeColor(206, 34, 44));
  canvas.FillRect({cx - 28, bottom - 72, cx + 28, bottom - 50}, MakeColor(150, 20, 30));
  canvas.FillRect({cx - 23, bottom - 68, cx + 23, bottom - 54}, MakeColor(150, 200, 235));
  canvas.FillRect({cx - 38, bottom - 30, cx - 26, bottom - 22}, MakeColor(255, 200, 60));
  canvas.FillRect({cx + 26, bottom - 30, cx + 38, bottom - 22}, MakeColor(255, 200, 60));
}

// Sky, grass, a road to the horizon and the car.
void DrawRoad(Canvas& canvas) {
  const int horizon = canvas.Height() * 2 / 5;
  canvas.FillGradient({0, 0, canvas.Width(), horizon}, MakeColor(70, 130, 205), MakeColor(175, 212, 240));
  canvas.FillGradient({0, horizon, canvas.Width(), canvas.Height()}, MakeColor(62, 140, 70), MakeColor(30, 96, 40));
  const int centre = canvas.Width() / 2;
  for (int y = horizon; y < canvas.Height(); ++y) {
    // Half the road's width grows linearly from 20 at the horizon to about 20 + Width/2 at the
    // bottom, and the max avoids dividing by zero. For 800x600, the horizon is at 240, so at y =
    // 420: half = 20 + 180*800/2/360 = 220.
    const int half = 20 + (y - horizon) * canvas.Width() / 2 / std::max(canvas.Height() - horizon, 1);
    canvas.FillRect({centre - half, y, centre + half, y + 1}, MakeColor(88, 88, 96));
    // The centre dash alternates on and off in bands of 24 rows.
    if ((y / 24) % 2 == 0) canvas.FillRect({centre - 2, y, centre + 3, y + 1}, MakeColor(240, 210, 60));
  }
  DrawCar(canvas);
}

// The signal panel with its lights lit white at the start-signal points.
void DrawStartSignal(Canvas& canvas, const ScreenFrame& frame) {
  // Lights are placed from the client size estimated from the outer rectangle and frame allowance,
  // not from the actual client size.
  const platform::Point estimate = EstimatedClientSize(frame.outer, FrameAllowanceOf(frame.windows7));
  // The panel starts inverted, so the first light's min and max replace it. Each light then grows
  // the panel to 20 px left of it, 16 px above, 21 px right and 50 px below, which leaves room for
  // "GO!" under the lights.
  Rect panel{canvas.Width(), canvas.Height(), 0, 0};
  std::vector<platform::Point> lights;
  for (const game::Fraction& f : game::kStartSignal) {
    const platform::Point p = StartSignalPoint(estimate, f);
    lights.push_back(p);
    panel = {std::min(panel.left, p.x - 20), std::min(panel.top, p.y - 16), std::max(panel.right, p.x + 21),
             std::max(panel.bottom, p.y + 50)};
  }
  canvas.FillRect({panel.left - 3, panel.top - 3, panel.right + 3, panel.bottom + 3}, MakeColor(230, 190, 40));
  canvas.FillRect(panel, MakeColor(24, 24, 28));
  for (const platform::Point& p : lights) canvas.FillCircle(p.x, p.y, 6, kWhite);
  // This centres "GO!" horizontally in the panel.
  const int textLeft = (panel.left + panel.right - Canvas::TextWidth("GO!", 3)) / 2;
  canvas.DrawText(textLeft, panel.bottom - 28, "GO!", 3, MakeColor(90, 235, 100));
}

// The teal re-arm mark along the left edge near the bottom.
void DrawRearmMark(Canvas& canvas, const ScreenFrame& frame) {
  // The mark is a strip 9 px wide at the left edge, from 36 px above to 4 px below TealMarkPoint's
  // y. It uses the first colour of kTealMarks.
  const platform::Point mark = TealMarkPoint(frame.outer, FrameAllowanceOf(frame.windows7));
  canvas.FillRect({0, mark.y - 36, 9, mark.y + 4}, game::kTealMarks[0]);
}

void DrawDance(Canvas& canvas, const ScreenFrame& frame, const std::vector<int>& arrows) {
  canvas.FillGradient({0, 0, canvas.Width(), canvas.Height()}, MakeColor(40, 16, 70), MakeColor(12, 6, 30));
  canvas.DrawText(20, 16, "DANCE", 3, MakeColor(250, 200, 255));
  // The strip index sizeClass - 1 expects GameSizeClassOfWidth to number classes from 1.
  const int sizeClass = GameSizeClassOfWidth(frame.outer.Width());
  const Rect& strip = game::kDanceStrips[sizeClass - 1].strip;
  canvas.FillRect({strip.left - 6, strip.top - 6, strip.right + 6, strip.bottom + 6}, MakeColor(90, 60, 140));
  canvas.FillRect(strip, MakeColor(28, 14, 52));
  // Icons come back already filtered to codes 1 to 4 and to those that fit the strip.
  for (const DanceIcon& icon : LayOutDanceIcons(frame, arrows)) DrawDanceIcon(canvas, sizeClass, icon);
}

}  // namespace

// This is an exact, case-sensitive match against kScreenNames.
std::optional<Screen> ScreenNamed(std::string_view name) {
  for (const auto& [screen, screenName] : kScreenNames) {
    if (name == screenName) return screen;
  }
  return std::nullopt;
}

const char* ScreenName(Screen screen) {
  for (const auto& [s, name] : kScreenNames) {
    if (s == screen) return name;
  }
  return "";
}

// The anchor sits 324 px left of the client's right edge, on row 64, and never left of x = 330. A
// client width of 1024 gives x 700; a width of 600 gives 330.
platform::Point RoomNameAnchor(const ScreenFrame& frame) { return {std::max(frame.clientWidth - 324, 330), 64}; }

platform::Rect RoomNameField(const ScreenFrame& frame) {
  const platform::Point a = RoomNameAnchor(frame);
  // The click offset is counted from the outer rectangle, so subtracting clientOffset turns the
  // click point into client coordinates. The field is 220 x 26, centred there.
  const int x = a.x + game::kRoomNameClickOffset.x - frame.clientOffset.x;
  const int y = a.y + game::kRoomNameClickOffset.y - frame.clientOffset.y;
  return {x - 110, y - 13, x + 110, y + 13};
}

Canvas DrawScreen(const ScreenFrame& frame, const ScreenContent& content) {
  Canvas canvas(frame.clientWidth, frame.clientHeight);
  switch (content.screen) {
    case Screen::kBlank:
      canvas.FillGradient({0, 0, canvas.Width(), canvas.Height()}, MakeColor(20, 24, 40), MakeColor(6, 8, 16));
      canvas.DrawText(20, 16, "QQ SPEED", 3, kText);
      canvas.DrawText(20, 48, "LOADING...", 2, MakeColor(140, 150, 180));
      break;
    case Screen::kRoom:
    case Screen::kReady:
      // kRoom and kReady share one layout and differ only in the waiting flag.
      DrawRoom(canvas, frame, content.screen == Screen::kRoom);
      break;
    case Screen::kStart:
      DrawRoad(canvas);
      DrawStartSignal(canvas, frame);
      break;
    case Screen::kRace:
      DrawRoad(canvas);
      break;
    case Screen::kRearm:
      DrawRoad(canvas);
      DrawRearmMark(canvas, frame);
      break;
    case Screen::kDance:
      DrawDance(canvas, frame, content.arrows);
      break;
  }
  // The status line is drawn after every screen's painter, so it stays on top. It is right-aligned
  // 8 px from the right edge; an empty status draws nothing visible.
  canvas.DrawText(frame.clientWidth - 8 - Canvas::TextWidth(content.status, 2), 6, content.status, 2,
                  MakeColor(255, 240, 120));
  return canvas;
}
