/*
 * Runs a dialog in one of two modes set before OnInitDialog. In the layered mode the caption goes
 * and the window gets WS_EX_LAYERED; UpdateLayeredWindow is looked up at run time, and a thread
 * invalidates the window every 100 ms. Each WM_PAINT then builds a 32-bit picture from the skin
 * and the visible children and hands it to UpdateLayeredWindow. In the shaped mode the window
 * takes the picture's size and is cut to its region. Without the layered mode, WM_ERASEBKGND draws
 * the skin off-screen and copies it in. A left press in the drag area becomes a caption drag.
 */
#include "ui/skin/layered_dialog.h"

#include <windowsx.h>

#include "ui/framework/win_app.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_messages.h"
#include "ui/skin/window_dpi.h"
#include "ui/skin/window_shape.h"

namespace {

// Milliseconds between the redraw thread's invalidations, which keep animated children moving in
// the layered picture.
constexpr DWORD kRedrawInterval = 100;

// Children are drawn as opaque rectangles: GDI leaves the alpha bytes of what it draws at 0.
void MakeOpaque(std::uint32_t* pixels, int stride, const RECT& area, const RECT& bounds) {
  RECT part{};
  IntersectRect(&part, &area, &bounds);
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) pixels[y * stride + x] |= 0xFF000000u;
  }
}

}  // namespace

CLayeredDialog::CLayeredDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CLayeredDialog::~CLayeredDialog() { StopRedrawThread(); }

void CLayeredDialog::SetLayered(const RECT& rect) {
  m_bLayered = true;
  m_rcLayered = rect;
}

void CLayeredDialog::SetShapePicture(UINT nID, LPCSTR type) {
  m_shape = LoadSkinImage(nID, type);
  // The shape picture is also added to the skin at (0, 0), so it is drawn as the background.
  m_skin.AddImage(nID, type, 0, 0);
}

void CLayeredDialog::SetFlashButton(HWND button, int state) {
  m_hFlashButton = button;
  m_nFlashState = state;
  // UpdateLayered does nothing before the window exists or outside the layered mode.
  UpdateLayered();
}

// The skin at the window's DPI; a layered window takes its place with the design's size scaled.
BOOL CLayeredDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // The DPI is read after base initialisation, once the window exists.
  const int dpi = WindowDpi(m_hWnd);
  m_skin.SetDpi(dpi);
  if (m_bLayered) {
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    // The position is taken as given; only the width and height are scaled by ScaleEdge.
    SetWindowPos(nullptr, m_rcLayered.left, m_rcLayered.top, ScaleEdge(m_rcLayered.right - m_rcLayered.left, dpi),
                 ScaleEdge(m_rcLayered.bottom - m_rcLayered.top, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyleEx(0, WS_EX_LAYERED);
    // If the lookup fails the pointer stays null, and UpdateLayered then does nothing.
    m_pfnUpdateLayeredWindow = reinterpret_cast<UpdateLayeredWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "UpdateLayeredWindow")));
    StartRedrawThread();
  } else if (m_shape) {
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    const INT width = static_cast<INT>(m_shape->GetWidth());
    const INT height = static_cast<INT>(m_shape->GetHeight());
    // A shaped window takes the picture's pixel size, without DPI scaling.
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyWindowShape(m_hWnd, RegionFromPicture(*m_shape, Gdiplus::Rect(0, 0, width, height)));
  }
  return result;
}

UINT CLayeredDialog::RedrawThread(LPVOID param) {
  auto* dialog = static_cast<CLayeredDialog*>(param);
  // Each 100 ms timeout causes an invalidation, and the resulting WM_PAINT runs UpdateLayered on
  // the window's own thread; the stop event ends the loop.
  while (WaitForSingleObject(dialog->m_hStopRedraw, kRedrawInterval) == WAIT_TIMEOUT) {
    InvalidateRect(dialog->m_hWnd, nullptr, FALSE);
  }
  return 0;
}

void CLayeredDialog::StartRedrawThread() {
  // The manual-reset event stays signalled, so the thread sees the stop however many waits are
  // left.
  m_hStopRedraw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_hRedrawThread = AfxBeginThread(&CLayeredDialog::RedrawThread, this);
}

// The thread only invalidates the window, so waiting for it never blocks on this thread.
void CLayeredDialog::StopRedrawThread() {
  if (m_hRedrawThread != nullptr) {
    SetEvent(m_hStopRedraw);
    WaitForSingleObject(m_hRedrawThread, INFINITE);
    CloseHandle(m_hRedrawThread);
    m_hRedrawThread = nullptr;
  }
  // Both handles are cleared, so the second call (WM_DESTROY and then the destructor) does
  // nothing.
  if (m_hStopRedraw != nullptr) CloseHandle(m_hStopRedraw);
  m_hStopRedraw = nullptr;
}

void CLayeredDialog::UpdateLayered() {
  if (m_pfnUpdateLayeredWindow == nullptr || m_hWnd == nullptr) return;
  const RECT outer = GetWindowRect();
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  // A negative height makes the rows top-down, so pixel (x, y) is at y*width+x, as MakeOpaque
  // expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  HDC offscreen = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(offscreen, bitmap);
  const RECT area{0, 0, width, height};
  {
    // The GDI+ surface wraps the same bits as premultiplied ARGB, and the braces end it before GDI
    // draws the children into them.
    Gdiplus::Bitmap surface(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    Gdiplus::Graphics graphics(&surface);
    m_skin.Draw(graphics, area);
  }
  // area.right equals the width, so it serves as the stride.
  DrawChildren(offscreen, static_cast<std::uint32_t*>(bits), area);
  HDC screen = GetDC(nullptr);
  POINT source{0, 0};
  POINT target{outer.left, outer.top};
  SIZE size{width, height};
  // Per-pixel alpha is used with a constant alpha of 255.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  m_pfnUpdateLayeredWindow(m_hWnd, screen, &target, &size, offscreen, &source, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  SelectObject(offscreen, old);
  DeleteObject(bitmap);
  DeleteDC(offscreen);
}

// Every visible child draws itself into the picture at its place; the flash button draws its
// special state instead.
void CLayeredDialog::DrawChildren(HDC hdc, std::uint32_t* pixels, const RECT& area) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    RECT place{};
    ::GetWindowRect(child, &place);
    // Because WM_NCCALCSIZE makes the whole window client area, dialog client coordinates match
    // the picture's.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    if (auto* button = dynamic_cast<CSkinButtonEx*>(FromHandlePermanent(child))) {
      // Skin buttons first get the parent's background copied under them.
      button->CopyParentBackground(hdc, place);
    }
    POINT origin{};
    // Moving the viewport origin makes each child paint at its place; the old origin is restored
    // afterwards.
    SetViewportOrgEx(hdc, place.left, place.top, &origin);
    if (child == m_hFlashButton) {
      ::SendMessageA(child, WM_SKIN_FLASH_BUTTON, reinterpret_cast<WPARAM>(hdc), m_nFlashState);
    } else {
      ::SendMessageA(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc),
                     PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED);
    }
    SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
    // The flush makes GDI's writes reach the bits before their alpha is set.
    GdiFlush();
    MakeOpaque(pixels, area.right, place, area);
  }
}

LRESULT CLayeredDialog::OnEraseBackground(HDC hdc) {
  const RECT client = GetClientRect();
  HDC offscreen = CreateCompatibleDC(hdc);
  // The client origin is (0, 0), so right and bottom are the size.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(offscreen, bitmap);
  // White lies under the skin wherever the skin leaves the area uncovered.
  FillRect(offscreen, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  m_skin.Draw(offscreen, client);
  BitBlt(hdc, 0, 0, client.right, client.bottom, offscreen, 0, 0, SRCCOPY);
  SelectObject(offscreen, old);
  DeleteObject(bitmap);
  DeleteDC(offscreen);
  return TRUE;
}

LRESULT CLayeredDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE:
      // Returning 0 gives the whole window rectangle to the client area.
      if (m_bLayered || m_shape) return 0;  // the whole window is client area
      break;
    case WM_ERASEBKGND:
      if (m_bLayered) return TRUE;
      return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      if (!m_bLayered) break;
      // Validating first stops the same WM_PAINT from coming back, since the picture is not
      // painted through BeginPaint.
      ValidateRect(m_hWnd, nullptr);
      UpdateLayered();
      return 0;
    case WM_LBUTTONDOWN: {
      // The base handling of the press runs before any drag starts.
      CDialog::WindowProc(message, wParam, lParam);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (m_bDragAnywhere || PtInRect(&m_rcDrag, point)) {
        POINT screen = point;
        ClientToScreen(m_hWnd, &screen);
        // A posted caption press makes the system start moving the window.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
      }
      return 0;
    }
    case WM_DESTROY:
      // The thread invalidates through m_hWnd, so it is stopped while that handle is still valid.
      StopRedrawThread();
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
