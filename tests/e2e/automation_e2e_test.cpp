// The automation through the shipped tool under Wine, with the simulated game beside it.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "platform/game_desktop.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tools/gamesim/dance_icons.h"
#include "tools/gamesim/window_frame.h"

namespace {

constexpr DWORD kLogTimeout = 5000;
constexpr int kStatusLine = 1070;
constexpr int kRunAdd = 1011;

bool IsKeyOfAnyVk(const LogRecord& r, const char* dir, const char* source) {
  return r.event == "key" && r.Field("dir") == dir && r.Field("src") == source;
}

bool IsKey(const LogRecord& r, unsigned vk, const char* dir, const char* source) {
  return IsKeyOfAnyVk(r, dir, source) && r.Field("vk") == std::to_string(vk);
}

std::vector<LogRecord> KeyRecords(const GameSimProcess& sim, std::size_t from, unsigned vk) {
  std::vector<LogRecord> keys;
  const std::vector<LogRecord> records = sim.Records();
  for (std::size_t i = from; i < records.size(); ++i) {
    if (records[i].event == "key" && records[i].Field("vk") == std::to_string(vk)) keys.push_back(records[i]);
  }
  return keys;
}

// The tool installed with these switches, started beside the simulated game.
class AutomationTest : public testing::Test {
 protected:
  void StartBeside(const std::string& config, const std::string& simOptions) {
    tool_.WriteConfig(config);
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), simOptions);
    ASSERT_NE(sim_->Window(), nullptr) << "the simulated game runs";
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr) << "the tool runs";
    // Without a compositor the pixels of a covered window cannot be read: the tool's window goes
    // off the screen, the game below the notification area that Wine shows at the top left.
    SetWindowPos(window_, nullptr, 1400, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void TearDown() override {
    if (window_ != nullptr) tool_.Close(window_);
    sim_.reset();
  }

  // The game in front of the tool, once the tool's start-up has settled its own activation.
  bool GameToFront() const {
    return WaitUntil(10000, [this] { return sim_->Command("front") && BringToFront(sim_->Window()); });
  }

  // The virtual keys of the injected key-downs that the game received since `from`.
  std::vector<std::string> InjectedKeyDowns(std::size_t from) const {
    std::vector<std::string> keys;
    const std::vector<LogRecord> records = sim_->Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      if (IsKeyOfAnyVk(records[i], "down", "injected")) keys.push_back(records[i].Field("vk"));
    }
    return keys;
  }

  // The tool's settings dialog once it shows; null when none does.
  HWND SettingsDialog() const {
    HWND found = nullptr;
    WaitUntil(kLogTimeout, [&] {
      found = FindProcessDialog(tool_.Process().Id(),
                                [this](HWND dialog) { return dialog != window_ && IsWindowVisible(dialog); });
      return found != nullptr;
    });
    return found;
  }

  std::size_t Mark() const { return sim_->Records().size(); }
  bool WaitFor(std::size_t from, const std::function<bool(const LogRecord&)>& condition, LogRecord* found = nullptr,
               DWORD milliseconds = kLogTimeout) const {
    return sim_->WaitForRecord(from, condition, milliseconds, found);
  }

  InstalledTool tool_;
  std::unique_ptr<GameSimProcess> sim_;
  HWND window_ = nullptr;
};

TEST_F(AutomationTest, ReadyKeysReachTheGameWhenTheRoomShows) {
  StartBeside("[GeneralCfg]\r\nAutoPrepare=1\r\nRunAdd=0\r\n", "--size 1040x806 --pos 0,60 --screen race");
  const std::size_t from = Mark();
  ASSERT_TRUE(sim_->Command("screen room"));
  ASSERT_TRUE(WaitFor(from, [](const LogRecord& r) { return r.event == "ready"; })) << "the player got ready";
  const std::vector<LogRecord> escape = KeyRecords(*sim_, from, game::kVkEscape);
  const std::vector<LogRecord> f5 = KeyRecords(*sim_, from, game::kVkF5);
  ASSERT_EQ(escape.size(), 2u);
  ASSERT_GE(f5.size(), 1u);
  EXPECT_TRUE(IsKey(escape[0], game::kVkEscape, "down", "sent"));
  EXPECT_TRUE(IsKey(escape[1], game::kVkEscape, "up", "sent"));
  EXPECT_TRUE(IsKey(f5[0], game::kVkF5, "down", "sent"));
  EXPECT_GE(escape[1].time - escape[0].time, 30u) << "Escape held 30 ms";
  EXPECT_LT(escape[1].time - escape[0].time, 500u);
}

// Armed from the start: the user's up arrow is held back. The marks fire one boost (key-up, 30 ms,
// key-down held 3 s); after it the user drives; the teal mark arms the boost again.
TEST_F(AutomationTest, StartBoostFiresOnceAndHandsTheKeyBack) {
  StartBeside("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=1\r\n", "--size 1040x806 --pos 0,60 --screen race");
  ASSERT_TRUE(GameToFront());
  std::size_t from = Mark();
  ASSERT_TRUE(TypeAsUser("Down"));
  ASSERT_TRUE(WaitFor(from, [](const LogRecord& r) { return IsKey(r, game::kVkDown, "up", "hardware"); }));
  EXPECT_TRUE(KeyRecords(*sim_, from, game::kVkUp).empty()) << "armed: the user's up arrow is held back";

  from = Mark();
  ASSERT_TRUE(sim_->Command("screen start"));
  LogRecord released;
  LogRecord pressed;
  ASSERT_TRUE(WaitFor(
      from, [](const LogRecord& r) { return IsKey(r, game::kVkUp, "up", "injected"); }, &released));
  ASSERT_TRUE(WaitFor(
      from, [](const LogRecord& r) { return IsKey(r, game::kVkUp, "down", "injected"); }, &pressed));
  EXPECT_EQ(pressed.Field("ext"), "1");
  // The tool pauses 30 ms between the two; the game stamps each as it takes it, and a busy game
  // takes the release a few milliseconds late, so only a pause clearly shorter would be wrong.
  EXPECT_GE(pressed.time - released.time, 20u);
  EXPECT_LT(pressed.time - released.time, 200u);
  ASSERT_TRUE(sim_->Command("screen race"));

  const std::size_t boosting = Mark();
  ASSERT_TRUE(TypeAsUser("Up Down"));
  ASSERT_TRUE(WaitFor(boosting, [](const LogRecord& r) { return IsKey(r, game::kVkDown, "up", "hardware"); }));
  LogRecord end;
  ASSERT_TRUE(WaitFor(
      boosting, [](const LogRecord& r) { return IsKey(r, game::kVkUp, "up", "injected"); }, &end));
  // The game stamps each key as it takes it: a busy game takes the press a little late.
  EXPECT_GE(end.time - pressed.time, 2900u) << "held for three seconds";
  EXPECT_LT(end.time - pressed.time, 3600u);
  for (const LogRecord& r : KeyRecords(*sim_, from, game::kVkUp)) {
    EXPECT_EQ(r.Field("src"), "injected") << "the user's up arrow never reached the game while the tool drove";
  }
  EXPECT_EQ(KeyRecords(*sim_, from, game::kVkUp).size(), 3u) << "one boost while the marks showed";

  const std::size_t racing = Mark();
  ASSERT_TRUE(TypeAsUser("Up Down"));
  ASSERT_TRUE(WaitFor(racing, [](const LogRecord& r) { return IsKey(r, game::kVkDown, "up", "hardware"); }));
  const std::vector<LogRecord> userUp = KeyRecords(*sim_, racing, game::kVkUp);
  ASSERT_EQ(userUp.size(), 2u) << "racing: the user drives";
  EXPECT_EQ(userUp[0].Field("src"), "hardware");

  ASSERT_TRUE(sim_->Command("screen rearm"));
  Sleep(600);
  const std::size_t armed = Mark();
  ASSERT_TRUE(TypeAsUser("Up Down"));
  ASSERT_TRUE(WaitFor(armed, [](const LogRecord& r) { return IsKey(r, game::kVkDown, "up", "hardware"); }));
  EXPECT_TRUE(KeyRecords(*sim_, armed, game::kVkUp).empty()) << "armed again by the teal mark";
}

// The status line in the tool's header against the simulated game's screens: no game, the game's
// client size as the start boost estimates it, a boost that fires and its reaction, the race, the
// teal mark's re-arming, the switch turned off, the game gone.
TEST_F(AutomationTest, StatusLineFollowsTheGameAndTheBoost) {
  tool_.WriteConfig("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=1\r\n[DanceCfg]\r\nDanceCheck=1\r\n");
  window_ = tool_.Start();
  ASSERT_NE(window_, nullptr);
  SetWindowPos(window_, nullptr, 1400, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  std::string line;
  const auto lineBecomes = [&](const std::function<bool(const std::string&)>& condition) {
    return WaitUntil(kLogTimeout, [&] {
      line = WindowText(GetDlgItem(window_, kStatusLine));
      return condition(line);
    });
  };
  const auto has = [](const std::string& text) {
    return [text](const std::string& l) { return l.find(text) != std::string::npos; };
  };
  EXPECT_TRUE(lineBecomes([](const std::string& l) { return l == "未找到游戏 · 起跑加速 待命 · 伴舞 F3"; })) << line;

  sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), "--size 1040x806 --pos 0,60 --screen race");
  ASSERT_NE(sim_->Window(), nullptr);
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  const platform::Point client = EstimatedClientSize(
      desktop.WindowRect(static_cast<platform::WindowHandle>(reinterpret_cast<std::uintptr_t>(sim_->Window()))),
      FrameAllowanceOf(IsWindows7(desktop.SystemVersion())));
  const std::string game = "游戏 " + std::to_string(client.x) + "×" + std::to_string(client.y);
  EXPECT_TRUE(lineBecomes([&](const std::string& l) { return l == game + " · 起跑加速 待命 · 伴舞 F3"; })) << line;

  ASSERT_TRUE(GameToFront());
  ASSERT_TRUE(sim_->Command("screen start"));
  EXPECT_TRUE(lineBecomes(has("起跑加速 加速中 · 上次反应 "))) << line;
  const std::size_t ms = line.find("上次反应 ");
  ASSERT_NE(ms, std::string::npos);
  const int reaction = std::stoi(line.substr(ms + std::strlen("上次反应 ")));
  EXPECT_GE(reaction, 30) << "the key-up and the key-down of the press lie 30 ms apart";
  EXPECT_LT(reaction, 3000);
  ASSERT_TRUE(sim_->Command("screen race"));
  const std::string reacted = "上次反应 " + std::to_string(reaction) + " ms";
  EXPECT_TRUE(lineBecomes([&](const std::string& l) {
    return l == game + " · 起跑加速 比赛中 · " + reacted + " · 伴舞 F3";
  })) << line;
  ASSERT_TRUE(sim_->Command("screen rearm"));
  EXPECT_TRUE(lineBecomes(has("起跑加速 待命 · " + reacted))) << line;

  ClickButton(window_, kRunAdd);
  EXPECT_TRUE(lineBecomes(has("起跑加速 关闭"))) << line;
  sim_.reset();
  EXPECT_TRUE(lineBecomes([&](const std::string& l) {
    return l == "未找到游戏 · 起跑加速 关闭 · " + reacted + " · 伴舞 F3";
  })) << line;
}

// The dance settings saved through the tool's own dialog register F3; F3 typed by the player while
// the dance shows types the strip's arrows into the game, in order, at every size class.
TEST_F(AutomationTest, DanceStripTypedInOrderAtEverySizeClass) {
  StartBeside("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=1\r\n[DanceCfg]\r\nDanceCheck=1\r\n",
              "--size 640x480 --pos 0,60 --screen race");
  PostMessageA(window_, WM_COMMAND, 1044, 0);
  const HWND settings = SettingsDialog();
  ASSERT_NE(settings, nullptr);
  ClickButton(settings, 1045);
  ClickButton(settings, 1012);
  const char* sizes[] = {"1296x806", "1100x700", "1000x700", "900x650", "640x480"};
  const std::vector<int> arrows = {game::kUp, game::kLeft, game::kDown, game::kRight, game::kUp, game::kDown};
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    sim_.reset();  // one game window at a time: the new one is found by its class
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(),
                                            std::string("--size ") + size + " --pos 0,60 --screen dance ULDRUD");
    ASSERT_NE(sim_->Window(), nullptr);
    std::vector<std::string> shown;
    for (const DanceIcon& icon : LayOutDanceIcons(FrameOfWindow(sim_->Window()), arrows)) {
      shown.push_back(std::to_string(game::kArrowKeys[icon.code]));
    }
    ASSERT_TRUE(GameToFront());
    const std::size_t from = Mark();
    ASSERT_TRUE(TypeAsUser("F3"));
    WaitUntil(kLogTimeout, [&] { return InjectedKeyDowns(from).size() >= shown.size(); });
    Sleep(300);  // and nothing more follows
    EXPECT_EQ(InjectedKeyDowns(from), shown);
  }
}

// The dance switched on in an earlier session: F3 answers from the start; switched off, F3 is not
// taken. The start boost is off: the tool's own up arrows still pass its keyboard hook.
TEST_F(AutomationTest, ASavedDanceAnswersItsHotkeyFromTheStart) {
  const std::vector<int> arrows = {game::kUp, game::kLeft, game::kDown, game::kRight, game::kUp, game::kDown};
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "dance on" : "dance off");
    TearDown();
    StartBeside(std::string("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=0\r\n[DanceCfg]\r\nDanceCheck=") +
                    (on ? "1" : "0") + "\r\n",
                "--size 1296x806 --pos 0,60 --screen dance ULDRUD");
    std::vector<std::string> typed;
    if (on) {
      for (const DanceIcon& icon : LayOutDanceIcons(FrameOfWindow(sim_->Window()), arrows)) {
        typed.push_back(std::to_string(game::kArrowKeys[icon.code]));
      }
    }
    ASSERT_TRUE(GameToFront());
    const std::size_t from = Mark();
    ASSERT_TRUE(TypeAsUser("F3"));
    if (on) WaitUntil(kLogTimeout, [&] { return InjectedKeyDowns(from).size() >= typed.size(); });
    Sleep(1000);
    EXPECT_EQ(InjectedKeyDowns(from), typed);
  }
}

// Confirmed in the tool's own dialog, the room rename pastes the room name into the game's field
// and puts the player's clipboard text back.
// A clipboard format's bytes in global memory, as a program puts them there.
void PutOnClipboard(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  SetClipboardData(format, block);
}

std::string ClipboardBytes(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (data == nullptr) return "";
  std::string bytes(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
  GlobalUnlock(data);
  return bytes;
}

// The player's clipboard, text outside the system's code page and a picture, comes back whole.
TEST_F(AutomationTest, RoomNamePastedAndClipboardRestored) {
  StartBeside("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=0\r\n", "--size 1040x806 --pos 0,60 --screen race");
  const std::wstring mine = L"mine \uD55C\uAD6D\uC5B4 \U0001F600";
  struct {
    BITMAPINFOHEADER header;
    std::uint32_t pixels[4];
  } picture{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0},
            {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456}};
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  PutOnClipboard(CF_UNICODETEXT, mine.c_str(), (mine.size() + 1) * sizeof(wchar_t));
  PutOnClipboard(CF_DIB, &picture, sizeof picture);
  CloseClipboard();
  PostMessageA(window_, WM_COMMAND, 32780, 0);
  const HWND settings = SettingsDialog();
  ASSERT_NE(settings, nullptr);
  ClickButton(settings, 1032);
  ASSERT_TRUE(sim_->Command("screen room"));
  ASSERT_TRUE(GameToFront());
  LogRecord field;
  ASSERT_TRUE(WaitFor(
      0, [](const LogRecord& r) { return r.event == "field"; }, &field, 15000));
  EXPECT_EQ(field.Field("text"), "飞车Tavrix，极速体验");
  std::wstring after;
  std::string afterPicture;
  WaitUntil(kLogTimeout, [&] {
    if (!OpenClipboard(nullptr)) return false;
    const std::string text = ClipboardBytes(CF_UNICODETEXT);
    after = std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size() / sizeof(wchar_t)).c_str();
    afterPicture = ClipboardBytes(CF_DIB);
    CloseClipboard();
    return after == mine;
  });
  EXPECT_TRUE(after == mine) << "the Unicode text came back";
  ASSERT_GE(afterPicture.size(), sizeof picture);
  EXPECT_EQ(afterPicture.substr(0, sizeof picture),
            std::string(reinterpret_cast<const char*>(&picture), sizeof picture));
  PostMessageA(window_, 0x0D66, 0, 0);
}

}  // namespace
