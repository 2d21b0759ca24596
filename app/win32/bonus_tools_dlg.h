#pragma once
// The experience-bonus panel of tab 2: it downloads, unpacks, starts and stops the café client and
// shows its account, downloads and runs the PC manager's installer, and opens the partner's and the
// membership pages. The café row's states are CafePanelState's, which this window binds to its
// controls. The downloads run on workers that reach the panel only through its window handle.
// bonus_tools_dlg.cpp holds the behaviour, bonus_tools_look.cpp the skin and places.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "net/http_download.h"
#include "services/cafe_account.h"
#include "services/cafe_client.h"
#include "services/cafe_panel_state.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

// The started-bonus tip's tool in the panel's tooltip.
constexpr UINT_PTR kStartedTipTool = 1;

// Posted by the café download's worker when it returns: lParam its CafeDownloadOutcome.
constexpr unsigned WM_CAFE_DOWNLOAD_ENDED = WM_APP + 0x44;

class CBonusToolsDlg : public CSkinDialog {
 public:
  explicit CBonusToolsDlg(CWnd* pParent);
  ~CBonusToolsDlg() override;

  // Creates the panel hidden at (x, y) with the given size, in the parent's client coordinates.
  BOOL CreateAt(int x, int y, int width, int height);

  // The café account and password shown, which a diagnostic must leave out; empty before a query.
  const CafeAccount& ShownCafeAccount() const { return m_cafeAccount; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Enter and Escape do not end the panel.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  // bonus_tools_look.cpp
  void SetUpSkin();
  void SetUpControls();
  void PlaceControls();
  void OnDpiChanged() override;
  void SetUpButton(CSkinButtonEx& button, UINT id, const std::string& caption);
  void SetUpProgressBar(UINT id);
  void CreateStartedTip();
  // Draws "可使用：" and the account line on the panel (empty texts draw nothing).
  void DrawCafeAccount();
  // Draws what went wrong under the café button (an empty text draws nothing).
  void DrawCafeNotice(const std::string& notice);

  // bonus_tools_dlg.cpp
  void BindHandlers();
  // Does what the café row's rule asks, then shows its view.
  void ApplyCafe(const CafeActions& actions);
  void ShowCafe();
  void SetCafeState(CafeState state);
  void StartCafeDownload();
  LRESULT OnCafeProgress(LPARAM lParam);
  LRESULT OnPcManagerProgress(LPARAM lParam);
  void StartPcManagerDownload();
  void RunPcManagerInstaller();
  void QueryCafeAccount();
  void ShowCafeAccount(const std::string& account, const std::string& password);
  void ShowStartedTip();
  void HideStartedTip();
  void ShowItem(UINT id, bool show);
  // The percentage in the static, with the area under it repainted from the skin.
  void ShowPercent(UINT id, int percent);

  CSkinButtonEx m_btnCafe;
  CSkinButtonEx m_btnPcManagerHome;
  CSkinButtonEx m_btnPcManagerDownload;
  CSkinButtonEx m_btnPcManagerInstall;
  CSkinButtonEx m_btnMembership;
  HFONT m_hTitleFont = nullptr;
  HFONT m_hStopFont = nullptr;
  HWND m_hStartedTip = nullptr;

  CafePanelState m_cafe;
  // What the café row shows now; nothing before the first view.
  std::optional<CafeView> m_shownCafe;
  // Made once the tool's folder is known.
  std::optional<CafeClient> m_cafeClient;
  // The café archive's engine, shared with the worker that downloads with it.
  std::shared_ptr<CHttpDownload> m_pCafeDownload;

  // What the panel draws under the café row; the password goes nowhere else.
  std::string m_strCafeAvailable;
  std::string m_strCafeAccountLine;
  CafeAccount m_cafeAccount;
};
