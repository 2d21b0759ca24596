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
};

// True swallows the event: no window gets it. False passes it on to the next hook.
using KeyHookFilter = std::function<bool(const KeyHookEvent&)>;

#if defined(_WIN32)
// Installs the filter for the executable's module on the calling thread, which must pump
// messages; one hook per process. Null when the system refuses it.
void* InstallKeyboardHook(KeyHookFilter filter);
void RemoveKeyboardHook(void* hook);
#endif

}  // namespace platform
