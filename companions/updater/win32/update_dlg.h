#pragma once
// The updater's window: the new version, its date and notes; on the player's yes (or at once
// when started to agree) the update runs on a worker while the window shows its stage and the
// download's progress; a failure is told with a button to the page of the manual download.
#include <optional>
#include <string>
#include <thread>

#include "base/update_record.h"
#include "companions/updater/update_job.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CUpdateDlg : public CSkinDialog {
 public:
  // No order: nothing to install, the window says so.
  CUpdateDlg(std::optional<UpdateSoftRecord> order, bool agreeAtOnce);
  ~CUpdateDlg() override;

 protected:
  BOOL OnInitDialog() override;
  // Not while the update runs: the worker owns the tool's folder until it ends.
  void OnCancel() override;
  // The notes, read-only, keep the white of the frame they sit in.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void SetUpSkin();
  void SetUpControls();
  // Every control at its place, the buttons' pictures and the heading's font, for the dialog's DPI.
  void PlaceControls();
  void ShowOrder();
  void OnAgree();
  void OnManualDownload();
  void OnStage(UpdateStage stage);
  void OnProgress(std::uint64_t done, std::uint64_t total);
  void OnFinished(UpdateOutcome outcome);
  void ShowStatus(const std::string& text, COLORREF color);
  void SetWorking(bool working);

  std::optional<UpdateSoftRecord> m_order;
  bool m_bAgreeAtOnce;
  bool m_bWorking = false;
  std::thread m_worker;
  std::uint64_t m_nTotal = 0;
  HFONT m_hHeadingFont = nullptr;
  CSkinButtonEx m_btnAgree;
  CSkinButtonEx m_btnLater;
  CSkinButtonEx m_btnManual;
  CSkinButtonEx m_btnClose;
};
