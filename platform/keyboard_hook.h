#pragma once
// The system-wide low-level keyboard hook: every key event of the desktop, before any window.
#include <cstdint>
#include <functional>

namespace platform {

// Flag of an event that a program synthesised.
constexpr std::uint32_t kKeyHookInjected = 0x10;

struct KeyHookEvent {
  int code = 0;  // 0 for an event the hook may act on
  std::uint32_t message = 0;
  std::uint32_t vk = 0;
  std::uint32_t flags = 0;
  std::uintptr_t extra = 0;  // the extra information its sender attached
};

// True swallows the event: no window gets it. False passes it on to the next hook.
using KeyHookFilter = std::function<bool(const KeyHookEvent&)>;

// What a diagnostic tells of the hook: how often the watchdog put it back, and how long ago the
// last time was.
struct KeyboardHookReport {
  unsigned reinstalls = 0;
  std::uint32_t sinceLastReinstall = 0;  // milliseconds; 0 while never reinstalled
};

#if defined(_WIN32)
// Starts a thread of the hook's own, which installs the filter for the executable's module and
// pumps messages for it, so that no other thread's sleeping or waiting delays a key of the
// desktop; returns once the hook is in place. The filter runs on that thread. Once a second the
// thread checks that the system still calls the hook (it drops a hook that answered late once)
// and puts it back, with a trace, when input went by unseen. One hook per process. Null when the
// system refuses the hook; the thread has then ended.
void* InstallKeyboardHook(KeyHookFilter filter);
// Unhooks on the hook's thread, ends that thread and waits for it.
void RemoveKeyboardHook(void* hook);
// The report of an installed hook.
KeyboardHookReport KeyboardHookStatus(void* hook);
#endif

}  // namespace platform
