#include <windows.h>

#include "platform/message_target.h"

namespace platform {

bool WindowMessageTarget::Exists() const { return IsWindow(static_cast<HWND>(window_)) != 0; }

std::intptr_t WindowMessageTarget::Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageA(static_cast<HWND>(window_), message, wParam, lParam);
}

bool WindowMessageTarget::Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageA(static_cast<HWND>(window_), message, wParam, lParam) != 0;
}

}  // namespace platform
