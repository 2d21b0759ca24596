#pragma once
// The game's window as the automation sees it: lookup, size class, frame allowance.
#include "automation/game_facts.h"
#include "platform/game_desktop.h"

// The game's window, looked up afresh by class; none when the game is not running.
platform::WindowHandle FindGameWindow(platform::GameDesktop& desktop);

// The game window exists and has the keyboard.
bool IsGameInFront(platform::GameDesktop& desktop);

// 1 to 5 by outer width: at least 1280, 1024, 960, 800, or narrower.
int GameSizeClassOfWidth(int outerWidth);
int GameSizeClass(platform::GameDesktop& desktop, platform::WindowHandle window);

// Outer width below 960.
bool IsNarrowWidth(int outerWidth);
bool IsNarrowGameWindow(platform::GameDesktop& desktop, platform::WindowHandle window);

// Version record of Windows 7: platform NT, version 6.1.
bool IsWindows7(const platform::VersionRecord& version);
game::FrameAllowance FrameAllowanceOf(bool windows7);

// Client size estimated from the outer rectangle with the frame allowance.
platform::Point EstimatedClientSize(const platform::Rect& outer, const game::FrameAllowance& frame);

// Where the tool probes the screens of the game, in client coordinates.
platform::Point ReadyProbePoint(const game::ProbePixel& probe, bool narrow);
// trunc(width × fraction), trunc(height × fraction), in single precision.
platform::Point StartSignalPoint(platform::Point clientEstimate, const game::Fraction& fraction);
platform::Point TealMarkPoint(const platform::Rect& outer, const game::FrameAllowance& frame);
