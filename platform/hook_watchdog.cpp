#include "platform/hook_watchdog.h"

namespace platform {
namespace {

// Milliseconds from `earlier` to `later`; negative when `later` is in fact the earlier one.
std::int32_t Elapsed(std::uint32_t earlier, std::uint32_t later) { return static_cast<std::int32_t>(later - earlier); }

}  // namespace

void HookWatchdog::Reinstalled(std::uint32_t now) {
  m_dwLastSeen = now;
  m_dwInFlightUntil = now + kHookInFlight;
  m_dwLastReinstall = now;
  ++m_nReinstalls;
}

bool HookWatchdog::Check(std::uint32_t lastInput, std::uint32_t now) {
  const bool unseen = lastInput != m_dwSettledInput &&
                      Elapsed(m_dwLastSeen, lastInput) > static_cast<std::int32_t>(kHookAnswerSlack) &&
                      Elapsed(m_dwInFlightUntil, lastInput) > 0;
  if (unseen) return Elapsed(lastInput, now) >= static_cast<std::int32_t>(kHookMissAge);
  m_dwSettledInput = lastInput;
  m_dwLastSeen = now;
  if (Elapsed(m_dwInFlightUntil, now) > 0) m_dwInFlightUntil = now;
  return false;
}

}  // namespace platform
