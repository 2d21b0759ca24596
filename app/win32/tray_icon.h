#pragma once
// The tool's icon in the notification area, with the hidden window that receives the shell's
// notifications and hands each mouse event on the icon to a callback.
#include <windows.h>

#include "app/tray_icon_state.h"

class CTrayIcon {
 public:
  using Callback = void (*)(CTrayIcon* tray, UINT mouseMessage, void* context);

  // Loads the icon `iconId` from `instance`; the icon keeps that number as its identifier. The
  // new object is the one that the hidden window serves.
  CTrayIcon(const char* tip, UINT iconId, HINSTANCE instance, BOOL visible);
  // The same with another notification area (tests).
  CTrayIcon(platform::NotificationArea& area, const char* tip, UINT iconId, HINSTANCE instance, BOOL visible);
  // Hides the icon, then releases it.
  virtual ~CTrayIcon();
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  virtual void SetTipText(const char* tip);
  // Loads resource `iconId` from the program's own module.
  virtual void SetIcon(UINT iconId);
  virtual BOOL SetVisible(BOOL visible);
  // Hands a mouse event on the icon to the callback, if one is set.
  virtual void HandleNotification(UINT mouseMessage);

  void SetCallback(Callback callback, void* context);
  BOOL IsVisible() const;

  // The hidden window that the shell notifies, created on first use and kept until the process
  // ends; null when it cannot be created.
  static HWND MessageWindow();
  // The registered notification message, "TrayIconMessage".
  static UINT NotificationMessage();

 private:
  TrayIconState m_state;
  void* m_pContext = nullptr;
  Callback m_pfnCallback = nullptr;
};
