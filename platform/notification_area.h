#pragma once
// The taskbar's notification area: icon records handed to the shell, and the icons they show.
#include <cstdint>
#include <string>

namespace platform {

// Which fields of a record the shell reads (its NIF_ flags).
enum NotifyFlag : std::uint32_t {
  kNotifyMessage = 1,
  kNotifyIcon = 2,
  kNotifyTip = 4,
};

// One notification-area record; every field the flags do not name is left zero.
struct NotifyRecord {
  std::uintptr_t window = 0;  // the window that receives the icon's mouse messages
  std::uint32_t id = 0;       // the icon's identifier within that window
  std::uint32_t flags = 0;
  std::uint32_t callbackMessage = 0;
  std::uintptr_t icon = 0;
  std::string tip;  // at most 127 characters

  bool operator==(const NotifyRecord&) const = default;
};

class NotificationArea {
 public:
  virtual ~NotificationArea() = default;
  // Shows a new icon, changes a shown one, removes one; true when the shell accepted the record.
  virtual bool Add(const NotifyRecord& record) = 0;
  virtual bool Modify(const NotifyRecord& record) = 0;
  virtual bool Delete(const NotifyRecord& record) = 0;
  // The icon resource `number` of the module `instance`; 0 when it cannot be loaded.
  virtual std::uintptr_t LoadIconResource(std::uintptr_t instance, std::uint32_t number) = 0;
  // The system's standard application icon.
  virtual std::uintptr_t StandardIcon() = 0;
  // The program's own module, to load icons from.
  virtual std::uintptr_t ProgramModule() = 0;
  virtual void DestroyIcon(std::uintptr_t icon) = 0;
};

#if defined(_WIN32)
// The shell's notification area.
NotificationArea& SystemNotificationArea();
#endif

}  // namespace platform
