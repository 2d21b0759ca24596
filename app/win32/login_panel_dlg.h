#pragma once
// The login panel of tab 6: it loads the login library Login.dll from the executable's folder,
// configures it, hosts its module, shows "立即登录" or the logged-in user, forwards the library's
// login-state reports to the main window and asks the library to log in or out.
#include <windows.h>

#include <string>

#include "companions/login/login_exports.h"
#include "ui/skin/gif_static.h"
#include "ui/skin/hyperlink.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

// The panel's window, set when it initialises; the main window sends its requests there.
extern HWND g_hLoginPanel;

class CLoginPanelDlg : public CSkinDialog {
 public:
  explicit CLoginPanelDlg(CWnd* pParent);
  ~CLoginPanelDlg() override;

  // Creates the panel hidden at (x, y) with the given size, in the parent's client coordinates.
  BOOL CreateAt(int x, int y, int width, int height);

  // The logged-in user's name as the login library gives it and as shown; empty while nobody is
  // logged in. A diagnostic must leave both out.
  const std::string& LoginName() const { return m_strLoginName; }
  const std::string& DisplayName() const { return m_strDisplayName; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape do not end the panel.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void SetUpControls();
  void PlaceControls();
  void OnDpiChanged() override;
  void LoadLoginLibrary();
  void ConfigureLibrary();
  void HandBitmaps();
  void ShowLoggedIn(bool loggedIn);
  LRESULT OnLoginState(WPARAM state, LPARAM account);
  void OpenLoginDialog();
  void LogOut();
  // Logs a logged-in user out, removes the module and frees the library.
  void UnloadLibrary();

  CSkinButtonEx m_btnLogin;
  CSkinButtonEx m_btnSignIn;
  CGifStatic m_userPicture;
  CHyperlink m_logoutLink;

  HMODULE m_hLoginLibrary = nullptr;
  CreateLoginModuleFunction m_pfnCreateLoginModule = nullptr;
  SetLoginModulePosFunction m_pfnSetLoginModulePos = nullptr;
  DestroyLoginModuleFunction m_pfnDestroyLoginModule = nullptr;
  SetMainWndAndMsgForExFunction m_pfnSetMainWndAndMsgForEx = nullptr;
  SetBitmapResourceFunction m_pfnSetBitmapResource = nullptr;
  SetFrameTextColorFunction m_pfnSetFrameTextColor = nullptr;
  SetLoginDlgTextColorFunction m_pfnSetLoginDlgTextColor = nullptr;
  SetLoginDlgCloseBtnPosFunction m_pfnSetLoginDlgCloseBtnPos = nullptr;
  DomodalLoginDlgFunction m_pfnDomodalLoginDlg = nullptr;
  SetLoginUrlFunction m_pfnSetLoginUrl = nullptr;
  UserLogoutFunction m_pfnUserLogout = nullptr;
  SetLoginEncryptKeyFunction m_pfnSetLoginEncryptKey = nullptr;
  SetLoginDlgCaptionHeightFunction m_pfnSetLoginDlgCaptionHeight = nullptr;
  GetLoginUserNameFunction m_pfnGetLoginUserName = nullptr;

  // The user text shown in IDC_LOGIN_USER_TEXT; empty while logged out.
  std::string m_strDisplayName;
  std::string m_strLoginName;
};
