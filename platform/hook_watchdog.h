#pragma once
// The rule that tells when the system has silently dropped the low-level hooks: input that it
// saw and no hook saw.
#include <atomic>
#include <cstdint>

namespace platform {

// How old an unseen input must be before it counts as missed: an event still on its way to the
// hooks' thread is not a miss.
constexpr std::uint32_t kHookMissAge = 1000;
// How much later than the hook's own stamp the system may record an input's time (it records it
// once the hook has answered): input within this of the last stamp counts as seen.
constexpr std::uint32_t kHookAnswerSlack = 250;
// How long after a reinstall input may still show up that was on its way to the dropped hooks
// (the system's longest wait for a hook's answer): it is not a miss of the new hooks.
constexpr std::uint32_t kHookInFlight = 2000;

// Times are the system's 32-bit millisecond tick counts; they are compared by their wrapping
// difference, so the rule holds across the counter's wrap-around.
class HookWatchdog {
 public:
  explicit HookWatchdog(std::uint32_t now) : m_dwLastSeen(now), m_dwSettledInput(now), m_dwInFlightUntil(now) {}

  // A hook saw an input event at this time.
  void Seen(std::uint32_t now) { m_dwLastSeen = now; }
  // The hooks were put back at this time.
  void Reinstalled(std::uint32_t now);

  // The periodic check: `now` is read before the system's last-input time. True when the last
  // input came after the last event a hook saw and is at least kHookMissAge old: the hooks must
  // be reinstalled. A check that finds every input seen remembers that input and moves the stamp
  // to the present, so that neither drifts out of the counter's range on an idle desktop.
  bool Check(std::uint32_t lastInput, std::uint32_t now);

  // How often the hooks were put back, and the time of the last (0 before the first); readable
  // from any thread, for a diagnostic.
  unsigned Reinstalls() const { return m_nReinstalls; }
  std::uint32_t LastReinstall() const { return m_dwLastReinstall; }

 private:
  std::uint32_t m_dwLastSeen;
  std::uint32_t m_dwSettledInput;   // a last-input time known to have been seen
  std::uint32_t m_dwInFlightUntil;  // input up to this time went to hooks that are gone
  std::atomic<unsigned> m_nReinstalls{0};
  std::atomic<std::uint32_t> m_dwLastReinstall{0};
};

}  // namespace platform
