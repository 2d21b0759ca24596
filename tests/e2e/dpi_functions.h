#pragma once
// The thread DPI awareness functions of user32, loaded by name as the desktop adapter loads them.
#include <windows.h>

struct DpiFunctions {
  DPI_AWARENESS_CONTEXT(WINAPI* set)(DPI_AWARENESS_CONTEXT) = nullptr;
  DPI_AWARENESS_CONTEXT(WINAPI* get)() = nullptr;
  BOOL(WINAPI* equal)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT) = nullptr;

  bool Present() const { return set != nullptr && get != nullptr && equal != nullptr; }
  // The calling thread's awareness is per-monitor (either version).
  bool PerMonitorAware() const {
    return equal(get(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) ||
           equal(get(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
};

const DpiFunctions& Dpi();
