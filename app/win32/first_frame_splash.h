#pragma once
// The first frame the last start kept, on the screen at once in a plain window where the main window
// will appear, until the main window's own first frame is there; and the main window's first frame
// kept for the next start.
#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "app/first_frame.h"

class FirstFrameSplash {
 public:
  // Shows the file's frame when it was made for this version and these switches and for the DPI
  // and work area of the monitor at its place; otherwise shows nothing.
  FirstFrameSplash(const std::string& path, const std::string& version, const std::string& switches);
  ~FirstFrameSplash() { Close(); }
  FirstFrameSplash(const FirstFrameSplash&) = delete;
  FirstFrameSplash& operator=(const FirstFrameSplash&) = delete;

  // Null when nothing is shown.
  HWND Window() const { return m_hWnd; }
  // The frame on the screen, or the one the file held though it did not suit this start.
  const std::optional<FirstFrame>& Frame() const { return m_frame; }
  void Close();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Suits(HWND window, const std::string& version, const std::string& switches) const;

  std::optional<FirstFrame> m_frame;
  HWND m_hWnd = nullptr;
  HBITMAP m_hPicture = nullptr;
};

// The setting of a window now: the version and switches given, its DPI and its monitor's work area.
FirstFrameSetting SettingOf(HWND window, const std::string& version, const std::string& switches);

// The window's pixels as they are on the screen now, with its place and setting.
FirstFrame CaptureFirstFrame(HWND window, const FirstFrameSetting& setting, const std::array<int, 4>& corners);

// Writes the frame to the file unless it is the one the file held, on a thread of its own that the
// caller joins; the file is replaced in one step.
std::thread KeepFirstFrame(FirstFrame frame, std::optional<FirstFrame> held, std::string path);
