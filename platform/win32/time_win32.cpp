/*
 * Win32Time, reached through SystemTime, pauses with Sleep and reads the milliseconds since system
 * start from GetTickCount64.
 */
#include <windows.h>

#include "platform/time.h"

namespace platform {
namespace {

class Win32Time final : public Time {
 public:
  void Pause(std::uint32_t milliseconds) override { Sleep(milliseconds); }
  std::uint64_t NowMilliseconds() override { return GetTickCount64(); }
};

}  // namespace

Time& SystemTime() {
  static Win32Time time;
  return time;
}

}  // namespace platform
