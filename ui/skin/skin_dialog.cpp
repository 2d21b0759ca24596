/*
 * Implements the frameless skinned dialog: its window procedure swallows the non-client messages
 * so the whole window is client area, and paints the background from an off-screen bitmap of the
 * back colour and the skin painter. PrepareFirstFrame may compose that bitmap on a worker thread;
 * TakePreparedFrame joins the thread and hands the bitmap to the first erase only when the sizes
 * match, and every change to the skin or back colour discards it first. On each erase the image
 * buttons get a copy of the background under them, and the copy to the screen is clipped to the
 * area not covered by opaque children. Mouse handlers turn clicks at the edges and in the drag
 * band into system sizing and moving, and DPI messages rescale the skin, the template font and the
 * corner region.
 */
#include "ui/skin/skin_dialog.h"

#include <windowsx.h>

#include <utility>

#include "ui/skin/edge_hit.h"
#include "ui/skin/gif_static.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/window_dpi.h"
#include "ui/skin/window_shape.h"

namespace {

// The comparison ignores case; a longer class name is cut to 15 characters and so still cannot
// equal "Edit".
bool IsEditControl(HWND control) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  return lstrcmpiA(name, "Edit") == 0;
}

// The default case covers the top and bottom edges, and any other hit value, with the north-south
// cursor.
LPCSTR SizingCursor(EdgeHit hit) {
  switch (hit) {
    case kHitTopLeft:
    case kHitBottomRight:
      return IDC_SIZENWSE;
    case kHitTopRight:
    case kHitBottomLeft:
      return IDC_SIZENESW;
    case kHitLeft:
    case kHitRight:
      return IDC_SIZEWE;
    default:
      return IDC_SIZENS;
  }
}

// WM_NCLBUTTONDOWN takes screen coordinates while mouse messages carry client ones; GET_X_LPARAM
// keeps negative coordinates signed.
LPARAM ScreenPoint(HWND hWnd, LPARAM clientPoint) {
  POINT point{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
  ClientToScreen(hWnd, &point);
  return MAKELPARAM(point.x, point.y);
}

bool IsClass(HWND window, const char* name) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  return lstrcmpiA(className, name) == 0;
}

// Whether a visible child paints all of its rectangle itself (see the rule in the header).
bool PaintsItsWholeRect(HWND child) {
  // A static counts as opaque only when it is a CGifStatic with a picture loaded; plain static
  // texts are drawn over the skin.
  if (IsClass(child, "Static")) {
    const auto* gif = dynamic_cast<CGifStatic*>(CWnd::FromHandlePermanent(child));
    return gif != nullptr && gif->IsLoaded();
  }
  // Check boxes and radio buttons count only when push-like, group boxes never, and every other
  // button style always.
  if (IsClass(child, "Button")) {
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return (style & BS_PUSHLIKE) != 0;
      case BS_GROUPBOX:
        return false;
      default:
        return true;
    }
  }
  // Any other class, such as edits, lists or child dialogs, paints its whole rectangle.
  return true;
}

}  // namespace

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

// Joining the composing thread first matters: a std::thread still joinable when destroyed calls
// std::terminate, and the thread's lambda uses this object.
CSkinDialog::~CSkinDialog() {
  DiscardPreparedFrame();
  if (m_hScaledFont != nullptr) DeleteObject(m_hScaledFont);
}

// The skin is not changed while another thread composes it: a change drops the prepared frame.
CSkinPainter& CSkinDialog::Skin() {
  DiscardPreparedFrame();
  return m_skin;
}

void CSkinDialog::SetBackColor(COLORREF color) {
  DiscardPreparedFrame();
  m_crBack = color;
}

// Discarding first also joins any earlier thread, since assigning to a joinable std::thread
// terminates; the size is stored before the thread starts, and m_hPreparedFrame is read only after
// a join.
void CSkinDialog::PrepareFirstFrame(int width, int height) {
  DiscardPreparedFrame();
  m_preparedSize = {width, height};
  m_frameComposer = std::thread([this, width, height] {
    HDC screen = GetDC(nullptr);
    m_hPreparedFrame = ComposeBackground(screen, width, height);
    ReleaseDC(nullptr, screen);
  });
}

void CSkinDialog::DiscardPreparedFrame() {
  // Asked for 0 by 0, TakePreparedFrame deletes a frame of any other size itself; only a frame
  // prepared at 0 by 0 comes back to be deleted here.
  if (HBITMAP unused = TakePreparedFrame(0, 0)) DeleteObject(unused);
}

// Returns null at once when no thread was started or it was already joined; otherwise join waits
// for the composition. Prepared 800 by 600: a request for 800 by 600 gets the bitmap, 800 by 601
// gets null and the bitmap is deleted.
HBITMAP CSkinDialog::TakePreparedFrame(int width, int height) {
  if (!m_frameComposer.joinable()) return nullptr;
  m_frameComposer.join();
  HBITMAP frame = std::exchange(m_hPreparedFrame, nullptr);
  if (frame != nullptr && (m_preparedSize.cx != width || m_preparedSize.cy != height)) {
    DeleteObject(frame);
    frame = nullptr;
  }
  return frame;
}

void CSkinDialog::SetTitleText(const std::string& text, int x, int y, bool bold) {
  SkinTextItem item;
  item.text = text;
  item.style = bold ? kFontBold : kFontRegular;
  // The box is in the design's units; going through Skin() drops any prepared frame.
  item.layout = {static_cast<float>(x), static_cast<float>(y), 300, 30};
  Skin().AddText(item);
}

void CSkinDialog::SetMinTrackSize(int width, int height) {
  m_nMinTrackWidth = width;
  m_nMinTrackHeight = height;
}

void CSkinDialog::SetCornerDiameters(int topLeft, int topRight, int bottomLeft, int bottomRight) {
  m_nCorners[0] = topLeft;
  m_nCorners[1] = topRight;
  m_nCorners[2] = bottomLeft;
  m_nCorners[3] = bottomRight;
  // Before the window exists the diameters are only stored; OnInitDialog applies them.
  if (m_hWnd != nullptr) UpdateCornerRegion();
}

void CSkinDialog::SetSwallowKeys(bool space, bool escape, bool enter) {
  m_bSwallowSpace = space;
  m_bSwallowEscape = escape;
  m_bSwallowEnter = enter;
}

int CSkinDialog::Scaled(int length) const { return ScaleEdge(length, m_nDpi); }

RECT CSkinDialog::ScaledRect(const RECT& design) const { return ScaledDesignRect(design, m_nDpi); }

// Width and height become right and bottom: (10, 20, 100, 30) gives {10, 20, 110, 50}.
RECT CSkinDialog::ScaledRect(int x, int y, int width, int height) const {
  return ScaledRect(RECT{x, y, x + width, y + height});
}

// The skin is composed anew only when the DPI differs, so that a prepared first frame survives.
void CSkinDialog::TakeWindowDpi(int dpi) {
  if (dpi == m_nDpi) return;
  m_nDpi = dpi;
  Skin().SetDpi(dpi);
  // The first call, from OnInitDialog, comes before the template font is known and so skips the
  // font.
  if (m_hTemplateFont != nullptr) ScaleDialogFont();
}

HFONT CSkinDialog::DialogFont() const { return m_hScaledFont != nullptr ? m_hScaledFont : m_hTemplateFont; }

// The children take the new font before the old one goes; at the template's own DPI it is the
// template's font again.
void CSkinDialog::ScaleDialogFont() {
  // The font the children show now, scaled or the template's.
  HFONT old = DialogFont();
  HFONT scaled = nullptr;
  // At the template's DPI no font is made, and the children go back to the template's font.
  if (m_nDpi != m_nTemplateFontDpi) {
    LOGFONTA font{};
    GetObjectA(m_hTemplateFont, sizeof font, &font);
    // MulDiv rounds and keeps the sign: a height of -12 at 96 DPI becomes -18 at 144.
    font.lfHeight = MulDiv(font.lfHeight, m_nDpi, m_nTemplateFontDpi);
    font.lfWidth = MulDiv(font.lfWidth, m_nDpi, m_nTemplateFontDpi);
    scaled = CreateFontIndirectA(&font);
  }
  // Should CreateFontIndirectA fail, the children get the template's font.
  HFONT now = scaled != nullptr ? scaled : m_hTemplateFont;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Only children showing the old font are switched, so a control given its own font keeps it;
    // FALSE asks for no redraw.
    if (reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0)) == old) {
      ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(now), FALSE);
    }
  }
  // The previous scaled font is deleted only once no child uses it.
  if (m_hScaledFont != nullptr) DeleteObject(m_hScaledFont);
  m_hScaledFont = scaled;
}

BOOL CSkinDialog::OnInitDialog() {
  // The DPI is taken first so that m_nTemplateFontDpi records the window's DPI at creation as the
  // template font's.
  TakeWindowDpi(WindowDpi(m_hWnd));
  // Calls the base procedure directly, past this class's WM_GETFONT case.
  m_hTemplateFont = reinterpret_cast<HFONT>(CDialog::WindowProc(WM_GETFONT, 0, 0));
  m_nTemplateFontDpi = m_nDpi;
  const BOOL result = CDialog::OnInitDialog();
  // SWP_FRAMECHANGED makes the system recompute the frame, which WM_NCCALCSIZE then answers as all
  // client area.
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  m_bResizable = (GetStyle() & WS_THICKFRAME) != 0;
  UpdateCornerRegion();
  return result;
}

BOOL CSkinDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // Returning TRUE drops the key-down before the dialog's key handling sees it; by default Space
    // and Escape are swallowed, Enter is not.
    if ((pMsg->wParam == VK_SPACE && m_bSwallowSpace) || (pMsg->wParam == VK_ESCAPE && m_bSwallowEscape) ||
        (pMsg->wParam == VK_RETURN && m_bSwallowEnter)) {
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE:
      // Returning 0 leaves the proposed rectangle unchanged, so no frame is taken from it.
      return 0;  // the whole window is client area
    case WM_NCACTIVATE:
      // TRUE lets activation change with no non-client area drawn.
      return TRUE;
    case WM_NCPAINT:
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    // The base handler runs first, then the sizing and drag logic.
    case WM_LBUTTONDOWN:
      CDialog::WindowProc(message, wParam, lParam);
      return OnLButtonDown(lParam);
    case WM_LBUTTONDBLCLK:
      CDialog::WindowProc(message, wParam, lParam);
      return OnLButtonDblClk(lParam);
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      break;
    // The base fills the defaults first, then the limits here override them.
    case WM_GETMINMAXINFO:
      CDialog::WindowProc(message, wParam, lParam);
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SIZE:
      // The base runs first; corners and redraw then follow the new size.
      CDialog::WindowProc(message, wParam, lParam);
      OnSize();
      return 0;
    case WM_HELP:
      return TRUE;
    case WM_GETFONT:
      // Without a scaled font the default handling answers with the template's font.
      if (m_hScaledFont != nullptr) return reinterpret_cast<LRESULT>(m_hScaledFont);
      break;
    case WM_DPICHANGED:
      return OnDpiChangedMessage(wParam, lParam);
    case WM_DPICHANGED_AFTERPARENT:
      OnParentDpiChanged();
      break;
    case WM_CTLCOLORSTATIC:
      // Read-only and disabled edit controls ask here too, but paint their own background.
      if (m_bStaticsOnSkin && !IsEditControl(reinterpret_cast<HWND>(lParam))) {
        return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      }
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSkinDialog::SetStaticsOnSkin(COLORREF ink) {
  m_bStaticsOnSkin = true;
  m_crStaticInk = ink;
}

LRESULT CSkinDialog::OnCtlColorStatic(HDC hdc, HWND control) const {
  const auto color = m_staticColors.find(::GetDlgCtrlID(control));
  // A colour set for the control's ID wins over the common ink; the hollow brush and transparent
  // mode let the skin painted under statics show through.
  SetTextColor(hdc, color != m_staticColors.end() ? color->second : m_crStaticInk);
  SetBkMode(hdc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

LRESULT CSkinDialog::OnEraseBackground(HDC hdc) {
  const RECT client = GetClientRect();
  const int width = client.right;
  const int height = client.bottom;
  // The prepared frame suits a paint on the screen, not a print into a memory DC.
  HBITMAP bitmap = TakePreparedFrame(GetObjectType(hdc) == OBJ_DC ? width : 0, height);
  const bool firstFrame = bitmap != nullptr;
  if (bitmap == nullptr) bitmap = ComposeBackground(hdc, width, height);
  HDC offscreen = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(offscreen, bitmap);
  // Buttons get their background copy before anything is drawn over the picture.
  CopyBackgroundToButtons(offscreen);
  // The first frame's buttons are drawn with it: the frame comes to the screen in one piece.
  const bool withButtons = firstFrame && (GetStyle() & WS_CLIPCHILDREN) == 0;
  if (withButtons) DrawButtonsInto(offscreen);
  // With the buttons drawn into the picture, their rectangles stay in the region so those pictures
  // reach the screen.
  HRGN painted = PaintedRegion(client, withButtons);
  const int saved = SaveDC(hdc);
  // RGN_AND keeps any clipping the DC already had; SaveDC and RestoreDC undo the change.
  ExtSelectClipRgn(hdc, painted, RGN_AND);
  BitBlt(hdc, 0, 0, width, height, offscreen, 0, 0, SRCCOPY);
  RestoreDC(hdc, saved);
  DeleteObject(painted);
  SelectObject(offscreen, old);
  // The bitmap is deleted after every paint, so a prepared frame serves one paint only.
  DeleteObject(bitmap);
  DeleteDC(offscreen);
  return TRUE;
}

// Also runs on the composing thread; m_skin and m_crBack change only through Skin() and
// SetBackColor, which join that thread first.
HBITMAP CSkinDialog::ComposeBackground(HDC reference, int width, int height) const {
  const RECT client{0, 0, width, height};
  HDC offscreen = CreateCompatibleDC(reference);
  HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
  HGDIOBJ old = SelectObject(offscreen, bitmap);
  HBRUSH back = CreateSolidBrush(m_crBack);
  FillRect(offscreen, &client, back);
  DeleteObject(back);
  m_skin.Draw(offscreen, client);
  // The bitmap is deselected before the DC goes, so the caller can select it into its own DC.
  SelectObject(offscreen, old);
  DeleteDC(offscreen);
  return bitmap;
}

void CSkinDialog::CopyBackgroundToButtons(HDC offscreen) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Hidden buttons get a copy too; windows that are not CSkinButtonEx objects give null from the
    // cast.
    if (auto* button = dynamic_cast<CSkinButtonEx*>(FromHandlePermanent(child))) {
      button->CopyParentBackground(offscreen, button->GetRectInParent());
    }
  }
}

// Left to paint themselves, the buttons would come to the screen one by one after the frame, as the
// system shows each paint when it ends. They are drawn in the order in which they would paint.
void CSkinDialog::DrawButtonsInto(HDC offscreen) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    auto* button = dynamic_cast<CSkinButtonEx*>(FromHandlePermanent(child));
    // Hidden buttons are left out of the picture.
    if (button == nullptr || !::IsWindowVisible(child)) continue;
    const RECT place = button->GetRectInParent();
    button->DrawInto(offscreen, POINT{place.left, place.top});
  }
}

HRGN CSkinDialog::PaintedRegion(const RECT& client, bool withButtons) const {
  HRGN painted = CreateRectRgnIndirect(&client);
  HRGN part = CreateRectRgn(0, 0, 0, 0);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The child's own WS_VISIBLE bit is read, not whether its parents are visible.
    if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE) == 0 || !PaintsItsWholeRect(child)) continue;
    if (withButtons && dynamic_cast<CSkinButtonEx*>(FromHandlePermanent(child)) != nullptr) continue;
    RECT place{};
    ::GetWindowRect(child, &place);
    // Window rectangles come in screen coordinates and are mapped into the dialog's client
    // coordinates.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // A window region is in the child's own coordinates, so it is moved to the child's place;
    // ERROR means no shape, and the rectangle is used.
    if (GetWindowRgn(child, part) == ERROR) {
      SetRectRgn(part, place.left, place.top, place.right, place.bottom);
    } else {
      OffsetRgn(part, place.left, place.top);
    }
    CombineRgn(painted, painted, part, RGN_DIFF);
  }
  // One region object serves every child and is deleted once.
  DeleteObject(part);
  return painted;
}

// The new DPI first, so that the suggested size is drawn with it, then the controls' places.
LRESULT CSkinDialog::OnDpiChangedMessage(WPARAM wParam, LPARAM lParam) {
  // HIWORD holds the new Y-axis DPI.
  TakeWindowDpi(HIWORD(wParam));
  const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  OnDpiChanged();
  // Children are redrawn too, as their places and fonts may have changed.
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

// A child dialog (a page or panel) has its parent's new DPI; its parent gives it its place.
void CSkinDialog::OnParentDpiChanged() {
  const int dpi = WindowDpi(m_hWnd);
  // An unchanged DPI returns without placing or redrawing anything.
  if (dpi == m_nDpi) return;
  TakeWindowDpi(dpi);
  OnDpiChanged();
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CSkinDialog::OnLButtonDown(LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  if (m_bResizable) {
    const RECT client = GetClientRect();
    // The sizing border is a design width taken at the window's DPI.
    const EdgeHit hit = SizingEdgeAt(x, y, client.right, client.bottom, Scaled(kSizingBorder));
    if (hit != kHitNone) {
      ::SetCursor(LoadCursorA(nullptr, SizingCursor(hit)));
      // SendMessage starts the system's sizing loop, which returns only when the user lets go.
      SendMessage(WM_NCLBUTTONDOWN, hit, ScreenPoint(m_hWnd, lParam));
    }
  }
  // Posting lets this handler return before the system's move loop begins.
  if (InDragBand(y, Scaled(m_nDragHeight))) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(m_hWnd, lParam));
  return 0;
}

LRESULT CSkinDialog::OnLButtonDblClk(LPARAM lParam) {
  // Only a dialog with a maximize box toggles maximize on a double-click in the drag band.
  if ((GetStyle() & WS_MAXIMIZEBOX) != 0 && InDragBand(GET_Y_LPARAM(lParam), Scaled(m_nDragHeight))) {
    ShowWindow(IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE);
  }
  return 0;
}

void CSkinDialog::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // With any mouse button held the cursor is left alone, so drags keep theirs.
  if (!m_bResizable || (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0) return;
  const RECT client = GetClientRect();
  const EdgeHit hit =
      SizingEdgeAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), client.right, client.bottom, Scaled(kSizingBorder));
  if (hit != kHitNone) ::SetCursor(LoadCursorA(nullptr, SizingCursor(hit)));
}

void CSkinDialog::OnGetMinMaxInfo(MINMAXINFO* info) const {
  // The maximum adds frame and caption sizes to the full-screen client size.
  info->ptMaxSize.x = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXFULLSCREEN);
  info->ptMaxSize.y = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
  // A minimum applies only when both lengths are positive, and is scaled to the window's DPI.
  if (m_nMinTrackWidth > 0 && m_nMinTrackHeight > 0) {
    info->ptMinTrackSize.x = Scaled(m_nMinTrackWidth);
    info->ptMinTrackSize.y = Scaled(m_nMinTrackHeight);
  }
}

void CSkinDialog::OnSize() {
  UpdateCornerRegion();
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CSkinDialog::UpdateCornerRegion() {
  const RECT outer = GetWindowRect();
  // The shape uses the window's outer size, which equals the client area here, with the corner
  // diameters at the current DPI.
  ApplyWindowShape(m_hWnd, CornerRegion(outer.right - outer.left, outer.bottom - outer.top, ScaledCorners()));
}

std::array<int, 4> CSkinDialog::ScaledCorners() const {
  return {Scaled(m_nCorners[0]), Scaled(m_nCorners[1]), Scaled(m_nCorners[2]), Scaled(m_nCorners[3])};
}
