#pragma once
// The tool's notification-area icon without its window: tip text, icon and visibility, and the
// records that each change sends to the shell.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/notification_area.h"

// The tip is kept up to this length and shown cut to the shell's shorter one.
constexpr std::size_t kTrayTipLength = 255;
constexpr std::size_t kTrayShownTipLength = 127;

class TrayIconState {
 public:
  // `window` receives the icon's mouse events as `callbackMessage`. The icon is loaded from
  // `instance` and identified by `iconId` for the object's life; it is shown at once when asked.
  TrayIconState(platform::NotificationArea& area, std::uintptr_t window, std::uint32_t callbackMessage, const char* tip,
                std::uint32_t iconId, std::uintptr_t instance, bool visible);
  // Hides the icon, then releases it.
  ~TrayIconState();
  TrayIconState(const TrayIconState&) = delete;
  TrayIconState& operator=(const TrayIconState&) = delete;

  // Kept whole up to 255 characters; a shown tip changes at once.
  void SetTipText(const char* tip);
  // Replaces the icon by resource `iconId` of the program's own module; a shown icon changes at
  // once. The same number again changes nothing.
  void SetIcon(std::uint32_t iconId);
  // Adds or removes the icon; asking for the current state does nothing. Always true.
  bool SetVisible(bool visible);

  bool IsVisible() const { return m_bVisible; }
  const std::string& TipText() const { return m_strTip; }
  std::uintptr_t Icon() const { return m_hIcon; }
  std::uint32_t IconNumber() const { return m_uIconNumber; }
  std::uint32_t Id() const { return m_uId; }

 private:
  void LoadIconNumber(std::uintptr_t instance, std::uint32_t iconId);
  platform::NotifyRecord Record(std::uint32_t flags) const;

  platform::NotificationArea& m_area;
  std::uintptr_t m_hwndNotify;
  std::uint32_t m_uNotifyMessage;
  std::string m_strTip;
  bool m_bVisible = false;
  std::uintptr_t m_hIcon = 0;
  std::uint32_t m_uIconNumber = 0;
  std::uint32_t m_uId = 0;
};
