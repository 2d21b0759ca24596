#pragma once
// The experience-bonus panel of tab 2: it downloads, unpacks, starts and stops the café client and
// shows its account, downloads and runs the PC manager's installer, and opens the partner's and the
// membership pages. The downloads run on workers that reach the panel only through its window
// handle. bonus_tools_dlg.cpp holds the behaviour, bonus_tools_look.cpp the skin and places.
#include <windows.h>

#include <memory>
#include <string>

#include "net/http_download.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

// The started-bonus tip's tool in the panel's tooltip.
constexpr UINT_PTR kStartedTipTool = 1;

// Posted by the café download's worker when it returns: wParam its download number, lParam the
// CafeDownloadOutcome.
constexpr unsigned WM_CAFE_DOWNLOAD_ENDED = WM_APP + 0x44;

class CBonusToolsDlg : public CSkinDialog {
 public:
  // The café states, shown by the label of button 1021.
  enum CafeState : int { kCafeAbsent = 1, kCafeDownloading = 2, kCafePresent = 3, kCafeStarted = 4 };

  explicit CBonusToolsDlg(CWnd* pParent);
  ~CBonusToolsDlg() override;

  // Creates the panel hidden at (x, y) with the given size, in the parent's client coordinates.
  BOOL CreateAt(int x, int y, int width, int height);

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
  void SetUpButton(CSkinButtonEx& button, UINT id, const std::string& caption);
  void SetUpProgressBar(UINT id);
  void CreateStartedTip();
  // Draws "可使用：" and the account line on the panel (empty texts draw nothing).
  void DrawCafeAccount();

  // bonus_tools_dlg.cpp
  void BindHandlers();
  void SetCafeState(int state);
  void OnCafeButton();
  void StartCafeClient();
  void StartCafeDownload();
  void CancelCafeDownload();
  void OnCafeStop();
  LRESULT OnCafeProgress(LPARAM lParam);
  LRESULT OnCafeDownloadEnded(WPARAM download);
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

  // The café archive's engine, shared with the worker that downloads with it.
  std::shared_ptr<CHttpDownload> m_pCafeDownload;
  int m_bCafeIdle = 1;
  int m_bCafeToolPresent = 0;
  // Counts the café downloads started, so that the end of a cancelled one is told from the current one.
  WPARAM m_nCafeDownloads = 0;

  // What the panel draws under the café row; the password goes nowhere else.
  std::string m_strCafeAvailable;
  std::string m_strCafeAccountLine;
};
