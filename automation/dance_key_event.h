#pragma once
// The named event "DanceKeyDownEvent": created once by the main window, manual reset, signalled,
// kept for the life of the process. Nothing in the tool waits on it; other processes see it.
#include "platform/named_event.h"

constexpr const char* kDanceKeyDownEvent = "DanceKeyDownEvent";

#if defined(_WIN32)
inline void* CreateDanceKeyDownEvent() { return platform::CreateNamedEvent(kDanceKeyDownEvent, true, true); }
#endif
