// The diagnostic snapshot ("保存诊断信息" in the title's and the tray's menus): what the automation
// sees of the game now and the tool's own state, saved beside the tool; then its folder opens.
#include <ctime>

#include "app/diagnostic_files.h"
#include "app/win32/main_dlg.h"
#include "automation/diagnostic_report.h"
#include "base/app_path.h"
#include "base/debug_trace.h"
#include "base/trace_history.h"
#include "codec/png_writer.h"
#include "platform/keyboard_hook.h"
#include "platform/shell.h"
#include "res/resource.h"
#include "tavrix_version.h"

namespace {

constexpr const char* kSaveFailed = "诊断信息保存失败：无法在工具所在的文件夹里写入 Diagnostics 文件夹。";

}  // namespace

void CMainDlg::SaveDiagnostics() {
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  DiagnosticFacts facts;
  facts.version = kVersionText;
  const std::time_t now = std::time(nullptr);
  localtime_s(&facts.localTime, &now);
  facts.windows = desktop.SystemVersion();
  facts.windows7 = m_pBoost->windows7;
  facts.displayScale = desktop.DisplayScalePercent();
  facts.game = TakeGameSnapshot(desktop, facts.windows7);
  facts.switches = {{"起跑加速", m_pBoost->state.SwitchOn()},
                    {"自动准备", m_pBoost->m_bAutoPrepare != 0},
                    {"极速模式", Button(IDC_SPEED_MODE).GetCheck() == BST_CHECKED},
                    {"飞车伴舞", m_dance.On()},
                    {"房间改名", m_pRoomRename->m_bRoomRename != 0}};
  facts.boost = m_pBoost->state.Phase();
  facts.hookInstalled = m_pKeyHook != nullptr;
  if (m_pKeyHook != nullptr) facts.hook = platform::KeyboardHookStatus(m_pKeyHook);
  facts.traces = RecentTraces();

  std::string png;
  if (facts.game && !facts.game->picture.pixels.empty()) {
    const Picture& picture = facts.game->picture;
    png = EncodePng(picture.width, picture.height, picture.pixels);
  }
  const std::string folder = AppFilePath(kDiagnosticsFolder) + "\\";
  const SavedDiagnostic saved =
      SaveDiagnosticFiles(folder, DiagnosticFileStem(facts.localTime), DiagnosticText(facts, PrivateTexts()), png);
  if (!saved.text) {
    MessageBoxA(m_hWnd, kSaveFailed, nullptr, MB_OK);
    return;
  }
  DebugTrace("诊断信息已保存: %s", saved.stem.c_str());
  platform::SystemShell().Open("open", folder, platform::kShowNormal);
}

// What names the player or lets someone in: the logged-in account, the café account and its
// password.
std::vector<std::string> CMainDlg::PrivateTexts() const {
  std::vector<std::string> texts = {m_session.LoggedInAccount()};
  if (m_pLoginPanel != nullptr) {
    texts.push_back(m_pLoginPanel->LoginName());
    texts.push_back(m_pLoginPanel->DisplayName());
  }
  if (m_pBonusPanel != nullptr) {
    texts.push_back(m_pBonusPanel->ShownCafeAccount().account);
    texts.push_back(m_pBonusPanel->ShownCafeAccount().password);
  }
  return texts;
}
