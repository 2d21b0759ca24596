#pragma once
// The small modal download dialog of the accelerator's setup program: a worker downloads the file
// while the dialog plays its animation and shows the percentage done; only its close button ends
// it early, stopping the download.
#include <windows.h>

#include <atomic>
#include <memory>

#include "net/download_task.h"
#include "net/http_download.h"
#include "ui/skin/gif_static.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

// What the dialog shares with its worker, which may run on after the window is gone.
struct DownloadDlgWork;

class CDownloadDlg : public CSkinDialog {
 public:
  explicit CDownloadDlg(CWnd* pParent);
  ~CDownloadDlg() override;

 protected:
  BOOL OnInitDialog() override;
  // Enter does not end the dialog.
  void OnOK() override {}
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void SetUpControls();
  // Every control at its place, the close button's picture and the animation's size, for the
  // dialog's DPI.
  void PlaceControls();
  void StartWorker();
  static void Work(const std::shared_ptr<DownloadDlgWork>& work, const DownloadTaskFiles& files);
  LRESULT OnDownloadProgress(LPARAM lParam);
  void OnCloseButton();

  std::shared_ptr<DownloadDlgWork> m_pWork;
  CGifStatic m_animation;
  CSkinButtonEx m_btnClose;
};
