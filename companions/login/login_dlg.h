#pragma once
// The login library's login dialog: account and password on the tool's dialog skin; "登录" runs
// the exchange with the login service on a worker, and the dialog ends after a good login. It stays
// responsive meanwhile, and so does every window of its thread; closing it drops the login.
#include <functional>
#include <memory>
#include <string>

#include "companions/login/login_state.h"
#include "services/login_exchange.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CLoginDlg : public CSkinDialog {
 public:
  // The library's state logs the user in; `report` tells the host of a good login.
  using Report = std::function<void(const LoginReport& report)>;

  CLoginDlg(CWnd* pOwner, LoginState& state, Report report);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void SetUpControls();
  // The fields, the status line and the buttons at their places, for the dialog's DPI.
  void PlaceControls();
  std::string FieldText(UINT id) const;
  void ShowStatus(UINT text, COLORREF color);
  void OnAnswered();
  void Finish(const LoginReply& reply);

  LoginState& m_state;
  Report m_report;
  std::shared_ptr<LoginAttempt> m_pAttempt;  // the login under way; null when none is
  CSkinButtonEx m_btnLogin;
  CSkinButtonEx m_btnClose;
};
