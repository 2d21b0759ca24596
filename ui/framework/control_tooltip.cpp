/*
 * Gives a control a tooltip window, created lazily with the control as owner, and feeds that
 * tooltip the control's mouse messages so it can tell when to appear.
 */
#include "ui/framework/control_tooltip.h"

#include <commctrl.h>

HWND SetControlTooltip(HWND tooltip, HWND control, const std::string& text) {
  if (tooltip == nullptr) {
    tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr, nullptr);
  }
  // TTF_IDISHWND makes the tool the whole control window, identified by its handle in uId.
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = control;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The tool is deleted and then added again, so setting the text a second time replaces the tool
  // instead of adding another for the same control.
  tool.lpszText = const_cast<char*>(text.c_str());
  ::SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  return tooltip;
}

void RelayControlTooltip(HWND tooltip, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (tooltip == nullptr) return;
  // TTM_RELAYEVENT takes a full MSG; the time comes from the message being handled and the point
  // is left zero.
  MSG msg{control, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  ::SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
