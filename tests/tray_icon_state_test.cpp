// The tray icon's rules against a notification area that records what it is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tray_icon_state.h"
#include "tests/recording_notification_area.h"

namespace {

using platform::NotifyRecord;
using tests::kOwnModule;
using tests::kStandardIcon;
using tests::RecordingArea;

constexpr std::uintptr_t kWindow = 0x5A5A0;
constexpr std::uint32_t kMessage = 0xC123;
constexpr std::uintptr_t kInstance = 0x10000000;
constexpr std::uint32_t kIconId = 128;
constexpr char kTip[] = "QQ飞车Tavrix";

// The call text expected for loading an icon resource, with both numbers in decimal as
// std::to_string writes them.
std::string Load(std::uintptr_t instance, std::uint32_t number) {
  return "load " + std::to_string(instance) + " " + std::to_string(number);
}

// The record of an add: window, identifier, message, icon and tip all set, with 7 in the third
// field, against 4 for a tip-only change and 2 for an icon-only change below.
NotifyRecord Shown(std::uintptr_t icon, const std::string& tip) {
  return NotifyRecord{kWindow, kIconId, 7, kMessage, icon, tip};
}

TEST(TrayIconState, ShownAtOnceAddsTheIconWithMessageIconAndTip) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  EXPECT_EQ(area.calls, (std::vector<std::string>{Load(kInstance, kIconId), "add"}));
  ASSERT_EQ(area.records.size(), 1u);
  EXPECT_EQ(area.records[0], Shown(0x101, kTip));
  EXPECT_TRUE(tray.IsVisible());
  EXPECT_EQ(tray.Id(), kIconId);
  EXPECT_EQ(tray.IconNumber(), kIconId);
}

TEST(TrayIconState, HiddenAtFirstSendsNothingUntilShown) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, false);
  // The icon is loaded at construction even when hidden, so showing it later only needs the add.
  EXPECT_EQ(area.calls, (std::vector<std::string>{Load(kInstance, kIconId)}));
  EXPECT_FALSE(tray.IsVisible());
  EXPECT_TRUE(tray.SetVisible(true));
  ASSERT_EQ(area.records.size(), 1u);
  EXPECT_EQ(area.calls.back(), "add");
  EXPECT_EQ(area.records[0], Shown(0x101, kTip));
}

TEST(TrayIconState, VisibleTwiceAddsOnceAndHiddenTwiceDeletesOnce) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, false);
  // SetVisible returns true even when the state does not change, and a repeated state sends
  // nothing.
  EXPECT_TRUE(tray.SetVisible(false));
  EXPECT_TRUE(area.records.empty()) << "hiding a hidden icon sends nothing";
  EXPECT_TRUE(tray.SetVisible(true));
  EXPECT_TRUE(tray.SetVisible(true));
  EXPECT_TRUE(tray.SetVisible(false));
  EXPECT_TRUE(tray.SetVisible(false));
  EXPECT_EQ(area.calls, (std::vector<std::string>{Load(kInstance, kIconId), "add", "delete"}));
  ASSERT_EQ(area.records.size(), 2u);
  // A delete record carries only the window and identifier; the other fields are zero or empty.
  EXPECT_EQ(area.records[1], (NotifyRecord{kWindow, kIconId, 0, 0, 0, ""})) << "a delete names only the icon";
  EXPECT_FALSE(tray.IsVisible());
}

TEST(TrayIconState, TipIsKeptUpTo255AndShownUpTo127Characters) {
  struct Case {
    std::size_t length;
    std::size_t kept;
    std::size_t shown;
  };
  // The tip is kept up to 255 characters but sent cut to 127: a 128-character tip is kept whole,
  // yet the area receives its first 127.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{127, 127, 127}, Case{128, 128, 127}, Case{255, 255, 127},
                        Case{256, 255, 127}, Case{400, 255, 127}}) {
    SCOPED_TRACE(c.length);
    std::string tip;
    for (std::size_t i = 0; i < c.length; ++i) tip += static_cast<char>('a' + i % 26);
    RecordingArea area;
    TrayIconState tray(area, kWindow, kMessage, tip.c_str(), kIconId, kInstance, true);
    EXPECT_EQ(tray.TipText(), tip.substr(0, c.kept));
    ASSERT_EQ(area.records.size(), 1u);
    EXPECT_EQ(area.records[0].tip, tip.substr(0, c.shown));

    // The leading x makes the new tip one longer and different, so a 255-character tip becomes 256
    // and is cut again to 255.
    const std::string longer = "x" + tip;
    tray.SetTipText(longer.c_str());
    EXPECT_EQ(tray.TipText(), longer.substr(0, 255));
    ASSERT_EQ(area.records.size(), 2u);
    EXPECT_EQ(area.records[1].tip, longer.substr(0, 127));
  }
}

TEST(TrayIconState, NewTipWhileVisibleModifiesOnlyTheTip) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  area.Clear();
  tray.SetTipText("新的提示");
  EXPECT_EQ(area.calls, (std::vector<std::string>{"modify"}));
  ASSERT_EQ(area.records.size(), 1u);
  EXPECT_EQ(area.records[0], (NotifyRecord{kWindow, kIconId, 4, 0, 0, "新的提示"}));
  // A null tip is stored as empty and is still sent as a tip-only modify.
  tray.SetTipText(nullptr);
  EXPECT_EQ(tray.TipText(), "");
  EXPECT_EQ(area.records.back(), (NotifyRecord{kWindow, kIconId, 4, 0, 0, ""}));
}

TEST(TrayIconState, NewIconWhileVisibleReplacesItFromTheOwnModule) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  area.Clear();
  tray.SetIcon(129);
  // The handle 257 is 0x101, the first handle handed out; the replacement gets 0x102, so the
  // recording area's handles count up from 0x101.
  EXPECT_EQ(area.calls, (std::vector<std::string>{"destroy 257", Load(kOwnModule, 129), "modify"}));
  ASSERT_EQ(area.records.size(), 1u);
  // An icon change sends only the new handle with 2 in the third field; tip and message stay
  // empty.
  EXPECT_EQ(area.records[0], (NotifyRecord{kWindow, kIconId, 2, 0, 0x102, ""})) << "the identifier stays kIconId";
  EXPECT_EQ(tray.IconNumber(), 129u);
  EXPECT_EQ(tray.Id(), kIconId);
}

TEST(TrayIconState, SameIconNumberAgainReloadsNothing) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  tray.SetIcon(129);
  area.Clear();
  tray.SetIcon(129);
  EXPECT_TRUE(area.calls.empty());
  // Returning to 128 also loads from kOwnModule, although the constructor loaded 128 from
  // kInstance; the second identical call sends nothing.
  tray.SetIcon(kIconId);
  tray.SetIcon(kIconId);
  EXPECT_EQ(area.calls, (std::vector<std::string>{"destroy 258", Load(kOwnModule, kIconId), "modify"}));
  EXPECT_EQ(tray.Icon(), 0x103u);
}

TEST(TrayIconState, ChangesWhileHiddenSendNothingAndShowAtTheNextAdd) {
  RecordingArea area;
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  tray.SetVisible(false);
  area.Clear();
  tray.SetTipText("隐藏时改的");
  tray.SetIcon(130);
  EXPECT_TRUE(area.records.empty());
  // While hidden, the icon is still swapped at once, but nothing reaches the area until the next
  // add.
  EXPECT_EQ(area.calls, (std::vector<std::string>{"destroy 257", Load(kOwnModule, 130)}));
  tray.SetVisible(true);
  ASSERT_EQ(area.records.size(), 1u);
  EXPECT_EQ(area.records[0], Shown(0x102, "隐藏时改的"));
}

TEST(TrayIconState, MissingIconResourceFallsBackToTheStandardIcon) {
  RecordingArea area;
  area.missing = {128, 131};
  TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
  EXPECT_EQ(area.calls, (std::vector<std::string>{Load(kInstance, kIconId), "standard", "add"}));
  EXPECT_EQ(area.records[0].icon, kStandardIcon);
  tray.SetIcon(129);
  // Resource 128 failed to load, so 129 receives the first handle, 0x101.
  EXPECT_EQ(area.records.back().icon, 0x101u);
  tray.SetIcon(131);
  // Resource 131 is missing too, so the standard icon is sent, while IconNumber still reports the
  // requested 131.
  EXPECT_EQ(area.records.back(), (NotifyRecord{kWindow, kIconId, 2, 0, kStandardIcon, ""}));
  EXPECT_EQ(tray.IconNumber(), 131u);
}

TEST(TrayIconState, OnlyTheLow16BitsNameTheResource) {
  RecordingArea area;
  // The low 16 bits of 0x10080 are 0x80, so resource 128 is loaded, yet the whole 0x10080
  // identifies the icon.
  TrayIconState tray(area, kWindow, kMessage, kTip, 0x10080, kInstance, true);
  EXPECT_EQ(area.calls.front(), Load(kInstance, 0x80));
  EXPECT_EQ(area.records[0].id, 0x10080u) << "the identifier is the whole number";
  tray.SetIcon(0x20081);
  // The last call is the modify, so the load sits second from the end.
  EXPECT_EQ(area.calls[area.calls.size() - 2], Load(kOwnModule, 0x81));
}

TEST(TrayIconState, DestructionHidesThenReleasesTheIcon) {
  RecordingArea area;
  {
    TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, true);
    area.Clear();
  }
  ASSERT_GE(area.calls.size(), 2u);
  EXPECT_EQ(area.calls[0], "delete");
  // The icon is removed from the area before its handle is released.
  EXPECT_EQ(area.calls[1], "destroy 257");
  EXPECT_EQ(area.records, (std::vector<NotifyRecord>{{kWindow, kIconId, 0, 0, 0, ""}}));
}

TEST(TrayIconState, DestructionWhileHiddenOnlyReleasesTheIcon) {
  RecordingArea area;
  {
    TrayIconState tray(area, kWindow, kMessage, kTip, kIconId, kInstance, false);
    tray.SetIcon(129);
    area.Clear();
  }
  EXPECT_TRUE(area.records.empty());
  ASSERT_FALSE(area.calls.empty());
  // Hidden, so no delete goes out; only the handle from SetIcon(129), 0x102, is destroyed.
  EXPECT_EQ(area.calls[0], "destroy 258");
}

}  // namespace
