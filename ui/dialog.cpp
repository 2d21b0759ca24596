/*
 * Runs a resource-template dialog modally through DialogBoxParamA, passing the CDialog pointer as
 * the init parameter so the static dialog procedure can find the object. The procedure keeps that
 * pointer in the window's DWLP_USER slot from WM_INITDIALOG on and hands each message to Dispatch,
 * which sends OK and Cancel commands to the virtual handlers and the rest to OnMessage.
 */
#include "ui/dialog.h"

#include "ui/win_app.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  const INT_PTR result = DialogBoxParamA(AfxGetApp()->m_hInstance, MAKEINTRESOURCEA(m_nIDTemplate), parent,
                                         &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  // DialogBoxParamA returns only after the window is destroyed, so the handle is cleared to keep
  // it from being used afterwards.
  m_hWnd = nullptr;
  return result;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    dialog->m_hWnd = hWnd;
  }
  // Messages that come before WM_INITDIALOG find no pointer yet and get FALSE, the dialog
  // manager's default handling.
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hWnd, DWLP_USER));
  return dialog == nullptr ? FALSE : dialog->Dispatch(message, wParam, lParam);
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        OnOK();
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return TRUE;
      }
      break;
  }
  // A handled message's result has to go in DWLP_MSGRESULT, because the dialog procedure itself
  // may only return TRUE to say it was handled.
  LRESULT result = 0;
  if (!OnMessage(message, wParam, lParam, result)) return FALSE;
  SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}
