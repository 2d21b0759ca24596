// The Win32 desktop adapter on its own: scan codes, windows that are not there, the named event.
#include <windows.h>
#include <gtest/gtest.h>

#include "automation/dance_key_event.h"
#include "automation/find_color_pattern.h"
#include "platform/game_desktop.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

// Only codes 1 to 255 that the simulated desktop maps to a nonzero scan code are compared with the
// system desktop. Requiring more than 60 of them keeps a nearly empty simulated table from
// passing.
TEST(Win32Desktop, ScanCodesAgreeWithTheSimulatedDesktop) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop sim(time);
  int known = 0;
  for (unsigned vk = 1; vk < 256; ++vk) {
    if (sim.ScanCode(vk) == 0) continue;
    SCOPED_TRACE(vk);
    EXPECT_EQ(platform::SystemGameDesktop().ScanCode(vk), sim.ScanCode(vk));
    ++known;
  }
  EXPECT_GT(known, 60);
}

// Each query about an absent window must give its empty answer, down to the pattern search, which
// reports "re NULL" when it cannot capture.
TEST(Win32Desktop, NoWindowNoPixelsNoCapture) {
  EXPECT_EQ(platform::SystemGameDesktop().FindWindowByClass("TavrixNoSuchWindowClass"), platform::WindowHandle::kNone);
  EXPECT_EQ(platform::SystemGameDesktop().GetClientDC(platform::WindowHandle::kNone), platform::DeviceContext::kNone);
  const auto gone = static_cast<platform::WindowHandle>(0x7FFF0);
  EXPECT_FALSE(platform::SystemGameDesktop().IsWindowValid(gone));
  EXPECT_EQ(platform::SystemGameDesktop().WindowRect(gone), platform::Rect{});
  EXPECT_EQ(FindColorPattern(platform::SystemGameDesktop(), gone, 0, 0, 10, 10, "000000", "", 0.3f), "re NULL");
}

// Both zero-timeout waits succeed, which shows the event is manual-reset: an auto-reset event
// would be cleared by the first wait.
TEST(Win32Desktop, DanceKeyDownEventIsNamedManualResetAndSignalled) {
  HANDLE created = CreateDanceKeyDownEvent();
  ASSERT_NE(created, nullptr);
  HANDLE opened = OpenEventA(SYNCHRONIZE, FALSE, "DanceKeyDownEvent");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0) << "a wait does not reset it";
  CloseHandle(opened);
  CloseHandle(created);
}

}  // namespace
