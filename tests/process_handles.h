#pragma once
// The handles a process holds, counted in the system's handle table (information class 16), since
// GetProcessHandleCount answers 0 under Wine 8.
#include <windows.h>

DWORD HandlesOfProcess(DWORD processId = GetCurrentProcessId());
