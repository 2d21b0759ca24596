// The dance's keys: the hotkey's modifier conversion and the arrow tap of WM_TAP_ARROW.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/dance_keys.h"
#include "automation/keystrokes.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

// The extra information every key event of the tool carries.
const std::string kTagged = " extra " + std::to_string(kToolKeyTag);

// Control flags 1, 2 and 4 map to register flags 4, 2 and 1, OR-ed together for 3, 5 and 6. The
// combination 7, every value from 8 to 16, and -1 all give 0.
TEST(DanceHotkey, ModifierFlagsToRegisterFlags) {
  struct Row {
    int control;
    unsigned registered;
  };
  const Row rows[] = {
      {0, 0}, {1, 4},  {2, 2},  {3, 4 + 2}, {4, 1},  {5, 4 + 1}, {6, 2 + 1}, {7, 0},  {8, 0},
      {9, 0}, {10, 0}, {11, 0}, {12, 0},    {13, 0}, {14, 0},    {15, 0},    {16, 0}, {-1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    EXPECT_EQ(HotkeyModifiersToRegister(row.control), row.registered);
  }
}

// Codes 1 to 4 name the four directions. Any other code must give an empty string, not a null
// pointer, because EXPECT_STREQ treats the two differently.
TEST(DanceKeys, ArrowTexts) {
  EXPECT_STREQ(ArrowText(1), "上");
  EXPECT_STREQ(ArrowText(2), "下");
  EXPECT_STREQ(ArrowText(3), "左");
  EXPECT_STREQ(ArrowText(4), "右");
  EXPECT_STREQ(ArrowText(0), "");
  EXPECT_STREQ(ArrowText(5), "");
}

// wParam 1 to 4 map to virtual keys 38, 40, 37 and 39 with their scan codes. Any other nonzero
// value is tapped as that virtual key itself, as 65 and 38 show, and zero sends nothing. Each tap
// is a flags-3 event at 0 ms and a flags-1 event 20 ms later in virtual time, both carrying the
// tool's tag.
TEST(DanceKeys, ArrowTapMessage) {
  struct Row {
    std::uintptr_t wParam;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {1, {"0 key 38 scan 0x48 flags 3" + kTagged, "20 key 38 scan 0x48 flags 1" + kTagged}},
      {2, {"0 key 40 scan 0x50 flags 3" + kTagged, "20 key 40 scan 0x50 flags 1" + kTagged}},
      {3, {"0 key 37 scan 0x4B flags 3" + kTagged, "20 key 37 scan 0x4B flags 1" + kTagged}},
      {4, {"0 key 39 scan 0x4D flags 3" + kTagged, "20 key 39 scan 0x4D flags 1" + kTagged}},
      {65, {"0 key 65 scan 0x1E flags 3" + kTagged, "20 key 65 scan 0x1E flags 1" + kTagged}},
      {38, {"0 key 38 scan 0x48 flags 3" + kTagged, "20 key 38 scan 0x48 flags 1" + kTagged}},
      {0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wParam);
    platform::sim::VirtualTime time;
    platform::sim::SimDesktop desktop(time);
    TapArrowMessage(desktop, time, row.wParam);
    EXPECT_EQ(desktop.LogLines(), row.log);
  }
}

#if !defined(_WIN32)
// Only codes 1 to 4 write their direction name to stderr. The tap of key 65 adds nothing, so the
// capture holds just the two names in call order. Stderr capture is compiled only off Windows.
TEST(DanceKeys, ArrowTapMessageTracesTheDirectionOnly) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  testing::internal::CaptureStderr();
  TapArrowMessage(desktop, time, 2);
  TapArrowMessage(desktop, time, 65);
  TapArrowMessage(desktop, time, 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "下右");
}
#endif

}  // namespace
