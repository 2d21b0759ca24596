#include "platform/hook_watchdog.h"

namespace platform {
namespace {

// Milliseconds from `earlier` to `later`; negative when `later` is in fact the earlier one.
std::int32_t Elapsed(std::uint32_t earlier, std::uint32_t later) {
  return static_cast<std::int32_t>(later - earlier);
}

}  // namespace

bool HookWatchdog::Check(std::uint32_t lastInput, std::uint32_t now) {
  const bool unseen = lastInput != m_dwSettledInput && Elapsed(m_dwLastSeen, lastInput) > 0;
  if (unseen) return Elapsed(lastInput, now) >= static_cast<std::int32_t>(kHookMissAge);
  m_dwSettledInput = lastInput;
  m_dwLastSeen = now;
  return false;
}

}  // namespace platform
