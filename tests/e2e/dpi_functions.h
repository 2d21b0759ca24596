#pragma once
// The DPI awareness functions of threads and windows in user32, loaded by name as the desktop
// adapter loads them.
#include <windows.h>

struct DpiFunctions {
  DPI_AWARENESS_CONTEXT(WINAPI* set)(DPI_AWARENESS_CONTEXT) = nullptr;
  DPI_AWARENESS_CONTEXT(WINAPI* get)() = nullptr;
  DPI_AWARENESS_CONTEXT(WINAPI* ofWindow)(HWND) = nullptr;
  BOOL(WINAPI* equal)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT) = nullptr;

  bool Present() const { return set != nullptr && get != nullptr && ofWindow != nullptr && equal != nullptr; }
};

const DpiFunctions& Dpi();
