// The diagnostic snapshot of the shipped tool beside the simulated game under Wine: chosen from the
// title's menu with real clicks, it leaves a text and a picture of the game's size in Diagnostics
// beside the tool, the probes' colours in the text match the screen shown, and the folder opens.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "ui/skin/png_pixels.h"

namespace {

constexpr DWORD kSaveTimeout = 10000;
constexpr int kTitleMenuItems = 9;
constexpr int kDiagnosticsItem = 3;

// The files of the Diagnostics folder with that ending, by name.
std::vector<std::string> Saved(const InstalledTool& tool, const std::string& ending) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(tool.File("Diagnostics"), error)) {
    if (entry.path().extension() == ending) names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The text's line that starts with the probe's name.
std::string ProbeLine(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("  " + name + " ");
  if (at == std::string::npos) return {};
  return text.substr(at, text.find("\r\n", at) - at);
}

bool Holds(const std::string& text, const std::string& name) {
  return ProbeLine(text, name).find("符合") != std::string::npos;
}

class DiagnosticTest : public testing::Test {
 protected:
  void SetUp() override {
    tool_.WriteConfig("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=0\r\n");
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), "--size 800x600 --pos 0,40 --screen start");
    ASSERT_NE(sim_->Window(), nullptr) << "the simulated game runs";
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr) << "the tool runs";
    // Below the game: without a compositor a covered window's pixels cannot be read, and the menu
    // opens downwards, away from the game.
    SetWindowPos(window_, nullptr, 100, 680, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void TearDown() override {
    if (window_ != nullptr) tool_.Close(window_);
    sim_.reset();
  }

  // The player opens the title's menu and chooses "保存诊断信息"; the text of the new diagnostic.
  std::string SaveFromTitleMenu(std::size_t earlier) {
    EXPECT_TRUE(BringToFront(window_));
    EXPECT_TRUE(ClickAsUser(WindowCentre(GetDlgItem(window_, IDC_MENU)), MouseButton::kLeft));
    EXPECT_TRUE(ClickMenuItemAsUser(tool_.Process().Id(), kDiagnosticsItem, kTitleMenuItems));
    EXPECT_TRUE(WaitUntil(kSaveTimeout, [&] { return Saved(tool_, ".txt").size() > earlier; }));
    const std::vector<std::string> texts = Saved(tool_, ".txt");
    return texts.size() > earlier ? ReadSharedFile(texts.back()) : std::string();
  }

  InstalledTool tool_;
  std::unique_ptr<GameSimProcess> sim_;
  HWND window_ = nullptr;
};

TEST_F(DiagnosticTest, SavedFromTheTitleMenuItShowsWhatTheAutomationSees) {
  const std::string start = SaveFromTitleMenu(0);
  ASSERT_FALSE(start.empty());
  EXPECT_NE(start.find("  类名: GAMEAPP\r\n"), std::string::npos) << start;
  for (const char* mark : {"START A", "START B", "START C"}) {
    EXPECT_TRUE(Holds(start, mark)) << ProbeLine(start, mark);
    EXPECT_NE(ProbeLine(start, mark).find("读到 255,255,255,"), std::string::npos) << ProbeLine(start, mark);
  }
  EXPECT_FALSE(Holds(start, "READY 1")) << ProbeLine(start, "READY 1");
  EXPECT_TRUE(CloseWindowsTitled("Diagnostics", kSaveTimeout)) << "the shell opened the folder";

  // The picture: the game's client area, with the first start mark's pixel as captured.
  const std::vector<std::string> pictures = Saved(tool_, ".png");
  ASSERT_EQ(pictures.size(), 1u);
  const std::string png = ReadSharedFile(pictures[0]);
  const std::optional<PngPixels> picture = DecodePng({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
  ASSERT_TRUE(picture.has_value());
  RECT client{};
  GetClientRect(sim_->Window(), &client);
  EXPECT_EQ(picture->width, client.right);
  EXPECT_EQ(picture->height, client.bottom);

  ASSERT_TRUE(sim_->Command("screen room"));
  Sleep(300);
  const std::string room = SaveFromTitleMenu(1);
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "READY " + std::to_string(i);
    EXPECT_TRUE(Holds(room, name)) << ProbeLine(room, name);
  }
  EXPECT_FALSE(Holds(room, "START A")) << ProbeLine(room, "START A");
  EXPECT_EQ(Saved(tool_, ".png").size(), 2u) << "the second diagnostic beside the first";
  CloseWindowsTitled("Diagnostics", kSaveTimeout);
}

}  // namespace
