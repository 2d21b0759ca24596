/*
 * Draws the link text itself (owner-drawn), with a font and colour chosen from the hover and
 * pressed flags. The mouse cases of WindowProc set those flags and repaint. A press captures the
 * mouse, and a release inside the client rectangle either posts WM_COMMAND to the parent or opens
 * the URL with ShellExecute. Both fonts are rebuilt from the control's font at subclassing and on
 * every WM_SETFONT, and deleted when the object is destroyed.
 */
#include "ui/skin/hyperlink.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "ui/framework/control_tooltip.h"

namespace {

// Longer window text is cut to 511 characters plus the terminator.
constexpr int kMaxText = 511;

// CLR_INVALID, the default for all three colours, stands for the system hot-light colour.
COLORREF OrLinkColor(COLORREF color) { return color == CLR_INVALID ? GetSysColor(COLOR_HOTLIGHT) : color; }

}  // namespace

CHyperlink::~CHyperlink() { DeleteFonts(); }

void CHyperlink::PreSubclassWindow() {
  // SS_NOTIFY makes the static take mouse input; SS_OWNERDRAW routes its painting through
  // DrawItem.
  MakeFonts(m_bUnderlineNormal, m_bUnderlineHover);
  ModifyStyle(0, SS_NOTIFY | SS_OWNERDRAW);
}

void CHyperlink::SetColors(COLORREF normal, COLORREF hover, COLORREF pressed) {
  m_crNormal = normal;
  m_crHover = hover;
  m_crPressed = pressed;
  // Before attach the colours are only stored.
  if (m_hWnd != nullptr) Repaint();
}

void CHyperlink::SetUnderline(bool normal, bool hover) {
  m_bUnderlineNormal = normal;
  m_bUnderlineHover = hover;
  if (m_hWnd == nullptr) return;
  MakeFonts(normal, hover);
  Repaint();
}

void CHyperlink::MakeFonts(bool normalUnderline, bool hoverUnderline) {
  DeleteFonts();
  HFONT base = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  LOGFONTA font{};
  // Without a font set on the control, the default GUI font is the base.
  GetObjectA(base != nullptr ? static_cast<HGDIOBJ>(base) : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  font.lfUnderline = normalUnderline ? TRUE : FALSE;
  m_hNormalFont = CreateFontIndirectA(&font);
  font.lfUnderline = hoverUnderline ? TRUE : FALSE;
  // The two fonts differ only in their underline.
  m_hHoverFont = CreateFontIndirectA(&font);
}

void CHyperlink::DeleteFonts() {
  if (m_hNormalFont != nullptr) DeleteObject(m_hNormalFont);
  if (m_hHoverFont != nullptr) DeleteObject(m_hHoverFont);
  m_hNormalFont = nullptr;
  m_hHoverFont = nullptr;
}

void CHyperlink::SetTooltipText(const std::string& text) { m_hTooltip = SetControlTooltip(m_hTooltip, m_hWnd, text); }

void CHyperlink::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) const {
  RelayControlTooltip(m_hTooltip, m_hWnd, message, wParam, lParam);
}

BOOL CHyperlink::DrawItem(LPDRAWITEMSTRUCT item) {
  Draw(item->hDC);
  return TRUE;
}

// Pressed: the pressed colour with the hover font; hover: the hover colour and font; else normal.
void CHyperlink::Draw(HDC hdc) const {
  if (m_hWnd == nullptr) return;
  const bool hot = m_bPressed || m_bHover;
  const COLORREF color = OrLinkColor(m_bPressed ? m_crPressed : m_bHover ? m_crHover : m_crNormal);
  char text[kMaxText + 1] = {};
  ::GetWindowTextA(m_hWnd, text, sizeof text);
  RECT client = GetClientRect();
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(hdc, color);
  HGDIOBJ oldFont = SelectObject(hdc, hot ? m_hHoverFont : m_hNormalFont);
  // DT_NOPREFIX shows an ampersand as it is rather than as a mnemonic.
  DrawTextA(hdc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(hdc, oldFont);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, mode);
}

void CHyperlink::Repaint() {
  if (m_hWnd == nullptr) return;
  HWND parent = GetParent();
  if (parent != nullptr) {
    const RECT place = GetRectInParent();
    InvalidateRect(parent, &place, TRUE);
  }
  Invalidate(TRUE);
}

void CHyperlink::OnLButtonUp(LPARAM lParam) {
  // The press is read before it is cleared, so the repaint already shows the released look.
  const bool pressed = m_bPressed;
  m_bPressed = false;
  Repaint();
  // Capture is released only if this control still holds it.
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  if (!pressed) return;
  const RECT client = GetClientRect();
  // A release outside the link also clears hover, because the pointer has left while the mouse was
  // captured.
  if (!PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
    m_bHover = false;
    return;
  }
  // The notification code is 0 and lParam carries this control's handle.
  if (m_nMode == kSendCommand) {
    ::PostMessageA(GetParent(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
  } else {
    // Every mode other than kSendCommand opens the URL.
    ShellExecuteA(nullptr, "open", m_strURL.c_str(), nullptr, nullptr, SW_SHOW);
  }
}

// Leave tracking is armed at every move: a capture in between cancels it.
void CHyperlink::OnMouseMove() {
  // While a captured press is dragged, only a repaint happens and hover is left as it is.
  if (m_bPressed && ::GetCapture() == m_hWnd) {
    Repaint();
    return;
  }
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&track);
  // Hover repaints only when the pointer enters, not on every move.
  if (m_bHover) return;
  m_bHover = true;
  Repaint();
}

LRESULT CHyperlink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      RelayToTooltip(message, wParam, lParam);
      m_bPressed = true;
      Repaint();
      SetCapture(m_hWnd);
      return 0;
    case WM_LBUTTONUP:
      RelayToTooltip(message, wParam, lParam);
      // The base class handles the release before this control acts on it.
      CStatic::WindowProc(message, wParam, lParam);
      OnLButtonUp(lParam);
      return 0;
    case WM_MOUSEMOVE:
      RelayToTooltip(message, wParam, lParam);
      OnMouseMove();
      return 0;
    case WM_MOUSELEAVE:
      m_bHover = false;
      Repaint();
      return 0;
    case WM_CAPTURECHANGED:
      // The press is cancelled only when another window takes the capture.
      if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_bPressed) {
        m_bPressed = false;  // the press is lost: its release goes elsewhere
        Repaint();
      }
      break;
    case WM_SETCURSOR:
      // Without a cursor of its own, the default handling picks the cursor.
      if (m_hCursor == nullptr) break;
      ::SetCursor(m_hCursor);
      return TRUE;
    case WM_ERASEBKGND:
      // No erase here: Repaint invalidates the parent, which draws what lies under the link.
      return TRUE;
    case WM_SETFONT:
      CStatic::WindowProc(message, wParam, lParam);
      MakeFonts(m_bUnderlineNormal, m_bUnderlineHover);
      // The low word of lParam is the redraw flag of WM_SETFONT.
      if (LOWORD(lParam) != 0) Repaint();
      return 0;
    case WM_DESTROY:
      // The tooltip window is destroyed with the control, and its handle cleared.
      if (m_hTooltip != nullptr) ::DestroyWindow(m_hTooltip);
      m_hTooltip = nullptr;
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
