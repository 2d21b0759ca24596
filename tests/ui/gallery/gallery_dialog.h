#pragma once
// A gallery of the skinned controls with the tool's artwork: every button kind and state, both
// animations, both link modes, the dialog backgrounds and a hover tip, laid out like the main
// window. The gallery program shows it; the gallery test probes its pixels at these places.
#include <map>
#include <string>

#include "ui/skin/gif_static.h"
#include "ui/skin/hyperlink.h"
#include "ui/skin/layered_dialog.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

namespace gallery {

constexpr int kWidth = 738;
constexpr int kHeight = 488;
constexpr int kCorner = 6;
constexpr UINT kStartNotify = WM_APP + 1;

// Top-left corners of the controls, in client pixels.
constexpr POINT kTab{12, 32};  // the first tab; the others follow every 80 pixels
constexpr int kTabStep = 80;
constexpr POINT kAccelerator{492, 32};
constexpr POINT kStart{16, 431};
constexpr POINT kStartDisabled{16, 146};
constexpr POINT kButton{160, 156};
constexpr POINT kButtonDisabled{248, 156};
constexpr POINT kLogin{16, 204};
constexpr POINT kSignIn{108, 204};
constexpr POINT kF4Disabled{200, 205};
constexpr POINT kCheck{16, 266};
constexpr POINT kCheckDisabled{104, 266};
constexpr POINT kGifDownload{410, 352};
constexpr POINT kGifUser{416, 172};
constexpr POINT kLinkCommand{16, 334};
constexpr POINT kScreenshot{162, 441};
constexpr POINT kF4{194, 441};
constexpr POINT kLink{656, 447};

}  // namespace gallery

// The hover tip: a layered bubble whose width follows its text.
class CGalleryTip : public CLayeredDialog {
 public:
  CGalleryTip();
  // Shows the text in a bubble whose point lies on the left part of the control.
  void ShowAbove(HWND control, const std::string& text);
};

class CGalleryDlg : public CSkinDialog {
 public:
  CGalleryDlg();

  // BN_CLICKED notifications and notify messages the gallery received, for the tests.
  int Clicks(UINT id) const;
  int StartNotifications() const { return m_nStartNotifications; }
  CGifStatic& DownloadAnimation() { return m_gifDownload; }
  CGalleryTip& Tip() { return m_tip; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetUpSkin();
  void SetUpHeader();
  void SetUpButtons();
  void SetUpAnimationsAndLinks();
  CSkinButtonEx& Button(UINT id, POINT at);

  std::map<UINT, CSkinButtonEx> m_buttons;
  std::map<UINT, int> m_clicks;
  int m_nStartNotifications = 0;
  CGifStatic m_gifDownload;
  CGifStatic m_gifUser;
  CHyperlink m_link;
  CHyperlink m_linkCommand;
  CGalleryTip m_tip;
};
