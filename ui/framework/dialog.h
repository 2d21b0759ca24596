#pragma once
// Dialogs built from templates of the resource script, run modally or modelessly.
#include "ui/framework/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Runs the dialog modally: the parent is disabled while it runs and every message passes
  // PreTranslateMessage first. The result is what EndDialog was given; -1 when it cannot be
  // created, and when its window is destroyed by any other path (DestroyWindow, its parent
  // destroyed) before EndDialog: the run then ends at once without using the window again.
  INT_PTR DoModal();
  // Creates the dialog modelessly; it lives until it is destroyed.
  BOOL Create(CWnd* pParentWnd = nullptr);
  // Ends a modal run with the result; destroys a modeless dialog.
  void EndDialog(int nResult);

 protected:
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CWnd* m_pParentWnd;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RunModalLoop();

  UINT m_nIDTemplate;
  bool m_bModal = false;
  bool m_bEnded = false;
  INT_PTR m_nModalResult = -1;
};
