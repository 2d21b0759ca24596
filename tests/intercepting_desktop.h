/*
 * Forwards every GameDesktop call unchanged to a SimDesktop held by reference, so the simulation
 * must outlive this object. Only two calls add a step. CaptureClient runs beforeCapture with the
 * requested area before the simulation captures, so whatever the callback changes on the desktop
 * is what the capture sees. SendKeyEvent runs afterKey once the simulation has taken the event.
 * Both callbacks start empty and an empty one is skipped, so without them this class behaves
 * exactly like the simulation.
 */
#pragma once
// The simulated desktop with a test's hands in it: a hook runs before every capture and after
// every synthetic key event, so that a test can close the game between a lookup and a capture
// or look at the clipboard at the moment of a paste.
#include <functional>

#include "platform/sim/sim_desktop.h"

class InterceptingDesktop final : public platform::GameDesktop {
 public:
  explicit InterceptingDesktop(platform::sim::SimDesktop& sim) : sim_(sim) {}

  // Set by a test to act just before a capture; it gets the area CaptureClient was asked for, and
  // the pixels and result still come from the simulation afterwards.
  std::function<void(const platform::Rect& area)> beforeCapture;
  // Receives the virtual key and flags of each synthetic key event after the simulation has
  // handled it, so a test sees the desktop as that event left it, for example the clipboard during
  // a paste.
  std::function<void(unsigned vk, unsigned flags)> afterKey;

  platform::WindowHandle FindWindowByClass(const char* c) override { return sim_.FindWindowByClass(c); }
  platform::WindowHandle ForegroundWindow() override { return sim_.ForegroundWindow(); }
  bool IsWindowValid(platform::WindowHandle w) override { return sim_.IsWindowValid(w); }
  bool IsMinimized(platform::WindowHandle w) override { return sim_.IsMinimized(w); }
  platform::Rect WindowRect(platform::WindowHandle w) override { return sim_.WindowRect(w); }
  platform::Rect ClientRect(platform::WindowHandle w) override { return sim_.ClientRect(w); }
  platform::DeviceContext GetClientDC(platform::WindowHandle w) override { return sim_.GetClientDC(w); }
  void ReleaseClientDC(platform::WindowHandle w, platform::DeviceContext dc) override { sim_.ReleaseClientDC(w, dc); }
  unsigned LastError() override { return sim_.LastError(); }
  platform::Color ReadPixel(platform::DeviceContext dc, int x, int y) override { return sim_.ReadPixel(dc, x, y); }
  bool CaptureClient(platform::WindowHandle w, const platform::Rect& area,
                     std::vector<std::uint32_t>& pixels) override {
    if (beforeCapture) beforeCapture(area);
    return sim_.CaptureClient(w, area, pixels);
  }
  unsigned ScanCode(unsigned vk) override { return sim_.ScanCode(vk); }
  void SendKeyEvent(unsigned vk, unsigned scan, unsigned flags, std::uintptr_t extra) override {
    sim_.SendKeyEvent(vk, scan, flags, extra);
    if (afterKey) afterKey(vk, flags);
  }
  void SendKeyMessage(platform::WindowHandle w, unsigned message, unsigned vk, std::intptr_t lParam) override {
    sim_.SendKeyMessage(w, message, vk, lParam);
  }
  void SetCursorPosition(platform::Point p) override { sim_.SetCursorPosition(p); }
  platform::Point CursorPosition() override { return sim_.CursorPosition(); }
  void SendMouseButton(unsigned flags) override { sim_.SendMouseButton(flags); }
  bool OpenClipboard(platform::WindowHandle owner) override { return sim_.OpenClipboard(owner); }
  std::vector<unsigned> ClipboardFormats() override { return sim_.ClipboardFormats(); }
  std::optional<std::string> ClipboardData(unsigned format) override { return sim_.ClipboardData(format); }
  void EmptyClipboard() override { sim_.EmptyClipboard(); }
  bool SetClipboardData(unsigned format, const std::string& bytes) override {
    return sim_.SetClipboardData(format, bytes);
  }
  void CloseClipboard() override { sim_.CloseClipboard(); }
  platform::VersionRecord SystemVersion() override { return sim_.SystemVersion(); }
  std::uintptr_t EnterWindowDpiAwareness(platform::WindowHandle w) override { return sim_.EnterWindowDpiAwareness(w); }
  void RestoreDpiAwareness(std::uintptr_t previous) override { sim_.RestoreDpiAwareness(previous); }
  platform::DpiAwareness WindowDpiAwareness(platform::WindowHandle w) override { return sim_.WindowDpiAwareness(w); }
  int DisplayScalePercent() override { return sim_.DisplayScalePercent(); }

 private:
  // Not owned; every override reads and changes this one simulated desktop.
  platform::sim::SimDesktop& sim_;
};
