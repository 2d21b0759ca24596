/*
 * Reads a live window's outer rectangle, client size, client offset and system version into a
 * ScreenFrame.
 */
#include "tools/gamesim/window_frame.h"

#include "automation/game_window.h"

ScreenFrame FrameOfWindow(HWND window) {
  RECT outer{};
  RECT client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  ScreenFrame frame;
  frame.outer = {outer.left, outer.top, outer.right, outer.bottom};
  // GetClientRect always reports a left and top of 0, so right and bottom are the client width and
  // height.
  frame.clientWidth = client.right;
  frame.clientHeight = client.bottom;
  frame.clientOffset = {origin.x - outer.left, origin.y - outer.top};
  frame.windows7 = IsWindows7(platform::SystemGameDesktop().SystemVersion());
  return frame;
}
