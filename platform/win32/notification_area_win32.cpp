#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "platform/notification_area.h"
#include "platform/win32/notify_icon_data.h"

namespace platform {

NOTIFYICONDATAA ToNotifyIconData(const NotifyRecord& record) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = reinterpret_cast<HWND>(record.window);
  data.uID = record.id;
  data.uFlags = record.flags;
  data.uCallbackMessage = record.callbackMessage;
  data.hIcon = reinterpret_cast<HICON>(record.icon);
  std::memcpy(data.szTip, record.tip.data(), std::min(record.tip.size(), sizeof data.szTip - 1));
  return data;
}

namespace {

class ShellNotificationArea final : public NotificationArea {
 public:
  bool Add(const NotifyRecord& record) override { return Send(NIM_ADD, record); }
  bool Modify(const NotifyRecord& record) override { return Send(NIM_MODIFY, record); }
  bool Delete(const NotifyRecord& record) override { return Send(NIM_DELETE, record); }

  // The small icon's size for the display's scaling, from the icon's image of that size. A program's
  // icon is its own copy (a shared one would keep the size it was first loaded at); the system's
  // icons are shared.
  std::uintptr_t LoadIconResource(std::uintptr_t instance, std::uint32_t number) override {
    const UINT flags = instance == 0 ? LR_SHARED : LR_DEFAULTCOLOR;
    return reinterpret_cast<std::uintptr_t>(LoadImageA(reinterpret_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(number),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), flags));
  }

  std::uintptr_t StandardIcon() override {
    return reinterpret_cast<std::uintptr_t>(LoadIconA(nullptr, IDI_APPLICATION));
  }

  std::uintptr_t ProgramModule() override { return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)); }

  void DestroyIcon(std::uintptr_t icon) override { ::DestroyIcon(reinterpret_cast<HICON>(icon)); }

 private:
  static bool Send(DWORD operation, const NotifyRecord& record) {
    NOTIFYICONDATAA data = ToNotifyIconData(record);
    return Shell_NotifyIconA(operation, &data) != FALSE;
  }
};

}  // namespace

NotificationArea& SystemNotificationArea() {
  static ShellNotificationArea area;
  return area;
}

}  // namespace platform
