/*
 * Runs resource-template dialogs modelessly through CreateDialogParamA, or modally with its own
 * message loop so each message meets the framework's pre-translation before IsDialogMessageA.
 * DialogProc only binds the CDialog, passed as the init parameter, to its window at WM_INITDIALOG;
 * from then on messages arrive through WindowProc. Modal state lives in m_bModal, m_bEnded and
 * m_nModalResult: EndDialog sets the last two, and the loop stops on m_bEnded or when the window
 * handle becomes null.
 */
#include "ui/framework/dialog.h"

#include "ui/framework/win_app.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

BOOL CDialog::Create(CWnd* pParentWnd) {
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  HWND hWnd = CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent, &CDialog::DialogProc,
                                 reinterpret_cast<LPARAM>(this));
  return hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;
  // The parent is re-enabled later only if this call disabled it, so a parent that was already
  // disabled stays disabled.
  const bool disableParent = parent != nullptr && ::IsWindowEnabled(parent);
  if (disableParent) ::EnableWindow(parent, FALSE);
  // EndDialog may already have run inside OnInitDialog, or the window may already be gone; in
  // either case no loop runs.
  if (Create() && !m_bEnded && m_hWnd != nullptr) {
    if (!::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    RunModalLoop();
  }
  if (disableParent && ::IsWindow(parent)) ::EnableWindow(parent, TRUE);
  if (m_hWnd != nullptr) {
    // Activation returns to the parent before the dialog is destroyed, so the system does not pick
    // some other window to activate.
    if (parent != nullptr && ::GetActiveWindow() == m_hWnd) SetActiveWindow(parent);
    ::DestroyWindow(m_hWnd);
  }
  m_bModal = false;
  return m_nModalResult;
}

// Runs until EndDialog or until the window is gone (unbound at its last message).
void CDialog::RunModalLoop() {
  MSG msg;
  while (!m_bEnded && m_hWnd != nullptr) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // A return of 0 means WM_QUIT was taken, so it is posted again for the outer loop to see as
      // well; -1 is an error and just ends the run.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (WalkPreTranslateTree(m_hWnd, &msg)) continue;
    if (IsDialogMessageA(m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void CDialog::EndDialog(int nResult) {
  // A modeless dialog has no loop to end, so it is destroyed.
  if (!m_bModal) {
    DestroyWindow();
    return;
  }
  m_nModalResult = nResult;
  m_bEnded = true;
  ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the modal loop
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  // FALSE gives the dialog manager's default handling to anything before WM_INITDIALOG; after
  // SubclassWindow all later messages go through WindowProc.
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  dialog->SubclassWindow(hWnd);
  return dialog->OnInitDialog();
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The wake-up goes to the thread, not to the window, because the window handle will no longer be
  // valid.
  if (message == WM_NCDESTROY && m_bModal) {
    ::PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the modal loop to see it gone
  }
  // Only button clicks count; other notifications from controls with these IDs fall through to the
  // default handling.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      OnOK();
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      OnCancel();
      return 0;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
