#pragma once
// The shell's form of a notification-area record.
#include <windows.h>
#include <shellapi.h>

#include "platform/notification_area.h"

namespace platform {

// Zero-filled, of the size that every shell since Windows 2000 accepts, with the tip cut to fit.
NOTIFYICONDATAA ToNotifyIconData(const NotifyRecord& record);

}  // namespace platform
