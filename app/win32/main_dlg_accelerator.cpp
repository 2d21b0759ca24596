// The accelerator button: runs the partner's setup program silently, or offers to download it first
// with the download dialog; nothing while the accelerator runs.
#include "app/win32/download_dlg.h"
#include "app/win32/main_dlg.h"
#include "base/app_path.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "res/resource.h"
#include "services/accelerator.h"
#include "ui/framework/win_app.h"

void CMainDlg::BindAccelerator() {
  OnCommand(IDC_ACCELERATOR, [this] { OnAccelerator(); });
}

void CMainDlg::OnAccelerator() {
  // The setup file's name from the string table becomes a path through AppFilePath, and the
  // process name, question and caption go with it to the global OnAccelerator.
  const AcceleratorTexts texts{AppFilePath(LoadText(IDS_ACCELERATOR_FILE).c_str()), LoadText(IDS_ACCELERATOR_PROCESS),
                               LoadText(IDS_ACCELERATOR_QUESTION), LoadText(IDS_ACCELERATOR_CAPTION)};
  // The window handle travels as an integer, the owner type that the shell's message box takes.
  const auto owner = reinterpret_cast<std::uintptr_t>(m_hWnd);
  // These ports are how ::OnAccelerator reaches the processes, the file system, the message box
  // and the download dialog.
  AcceleratorPorts ports{platform::SystemProcesses(),
                         [](const std::string& path) { return platform::FileExists(path); },
                         [owner](const std::string& text, const std::string& caption) {
                           // ShowMessage's result for OK or Cancel is handed back to the
                           // accelerator logic as the user's answer.
                           return platform::SystemShell().ShowMessage(owner, text, caption, MB_OKCANCEL);
                         },
                         [this] {
                           // The download dialog is modal and owned by this window, so the call
                           // returns only once it closes.
                           CDownloadDlg dialog(this);
                           dialog.DoModal();
                         }};
  ::OnAccelerator(texts, ports);
}
