#pragma once
// The login library's login dialog: account and password on the tool's dialog skin; "登录" runs
// the exchange with the login service and ends the dialog after a good login.
#include <functional>
#include <string>

#include "services/login_exchange.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CLoginDlg : public CSkinDialog {
 public:
  // The exchange: the account and password typed, the outcome of the login.
  using Exchange = std::function<LoginOutcome(const std::string& account, const std::string& password)>;

  CLoginDlg(CWnd* pOwner, Exchange exchange);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void SetUpControls();
  std::string FieldText(UINT id) const;
  void ShowStatus(UINT text, COLORREF color);

  Exchange m_exchange;
  CSkinButtonEx m_btnLogin;
  CSkinButtonEx m_btnClose;
};
