/*
 * Keeps a browser control and a placeholder window at the same place in the parent, and three
 * flags (shown, arrived, failed) decide which of the two is visible and what text the placeholder
 * shows. Create, Show, ExpectPage, Navigate and the parent's navigation events each set the flags,
 * then call Update.
 */
#include "app/win32/page_browser.h"

#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

// The dispatch id under which Create registers OnPageFailed with the parent.
constexpr DISPID kDispNavigateError = 271;
constexpr COLORREF kWorkingArea = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBorder = RGB(0xD5, 0xDC, 0xE6);
constexpr COLORREF kMutedText = RGB(0x8A, 0x94, 0xA6);

}  // namespace

// The window is made without WS_VISIBLE, so it stays hidden until Update shows it. It takes the
// parent's font for Paint and is subclassed so that WindowProc receives its messages.
BOOL CPagePlaceholder::Create(CWnd* pParent, const RECT& rect) {
  HWND hWnd = CreateWindowExA(0, "STATIC", "", WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, pParent->m_hWnd, nullptr, AfxGetResourceHandle(), nullptr);
  if (hWnd == nullptr) return FALSE;
  ::SendMessageA(hWnd, WM_SETFONT, ::SendMessageA(pParent->m_hWnd, WM_GETFONT, 0, 0), FALSE);
  return SubclassWindow(hWnd);
}

LRESULT CPagePlaceholder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    // Nothing is erased, because Paint fills the whole client area itself.
    case WM_ERASEBKGND:
      return TRUE;
    // The default handler stores the text first, then the window is invalidated so Paint draws the
    // new text.
    case WM_SETTEXT: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      Invalidate(FALSE);
      return result;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CPagePlaceholder::Paint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_hWnd, &paint);
  RECT client = GetClientRect();
  HBRUSH fill = CreateSolidBrush(kWorkingArea);
  FillRect(hdc, &client, fill);
  DeleteObject(fill);
  // The part inside the parent: a browser wider than its page is cut by the page's edge.
  RECT parent{};
  ::GetClientRect(GetParent(), &parent);
  // A count of 2 maps both corners of the parent's client rectangle into the placeholder's
  // coordinates, so that the intersection is taken in one coordinate space.
  MapWindowPoints(GetParent(), m_hWnd, reinterpret_cast<POINT*>(&parent), 2);
  IntersectRect(&client, &client, &parent);
  HBRUSH edge = CreateSolidBrush(kBorder);
  FrameRect(hdc, &client, edge);
  DeleteObject(edge);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ oldFont = SelectObject(hdc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, kMutedText);
  const std::string text = GetWindowText();
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(hdc, oldFont);
  EndPaint(m_hWnd, &paint);
}

// m_bFailed starts true only when the control window could not be made, so the placeholder shows
// the unavailable text at once. The return value reports only the control.
BOOL CPageBrowser::Create(CWnd* pParent, UINT nID, const RECT& rect, bool shown) {
  m_bShown = shown;
  m_placeholder.Create(pParent, rect);
  m_browser.Create(WS_CHILD, rect, pParent, nID);
  pParent->OnEvent(nID, kDispNavigateComplete2,
                   CWebBrowser2::OnNavigateComplete2([this](const NavigateComplete2Args&) { OnPageArrived(); }));
  pParent->OnEvent(nID, kDispNavigateError, [this](DISPPARAMS*) { OnPageFailed(); });
  m_bFailed = m_browser.m_hWnd == nullptr;
  Update();
  return m_browser.m_hWnd != nullptr;
}

void CPageBrowser::Move(const RECT& rect) {
  for (HWND hWnd : {m_placeholder.m_hWnd, m_browser.m_hWnd}) {
    if (hWnd != nullptr) {
      ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void CPageBrowser::Show(bool shown) {
  m_bShown = shown;
  Update();
}

// A missing control is marked failed at once, since no event can ever report its page.
void CPageBrowser::ExpectPage() {
  m_bArrived = false;
  m_bFailed = m_browser.m_hWnd == nullptr;
  Update();
}

HRESULT CPageBrowser::Navigate(const std::string& url) {
  // A failing HRESULT counts as a failed navigation at once, without waiting for an event.
  const HRESULT hr = m_browser.Navigate(url);
  if (FAILED(hr)) OnPageFailed();
  return hr;
}

void CPageBrowser::OnPageArrived() {
  m_bArrived = true;
  m_bFailed = false;
  Update();
}

void CPageBrowser::OnPageFailed() {
  if (m_bArrived) return;  // the control shows its own error page over the one it had
  m_bFailed = true;
  Update();
}

// Example: shown, not arrived and failed leaves the placeholder visible with the unavailable text
// and the browser hidden. Arrival swaps the two, and not shown hides both.
void CPageBrowser::Update() {
  if (m_placeholder.m_hWnd != nullptr) {
    m_placeholder.SetWindowText(LoadText(m_bFailed ? IDS_PAGE_UNAVAILABLE : IDS_PAGE_LOADING));
    m_placeholder.ShowWindow(m_bShown && !m_bArrived ? SW_SHOWNA : SW_HIDE);
  }
  if (m_browser.m_hWnd != nullptr) m_browser.ShowWindow(m_bShown && m_bArrived ? SW_SHOWNA : SW_HIDE);
}
