/*
 * Runs the hover bubble. The parent relays its messages here, and each mouse move hides any shown
 * tip whose control the pointer has left and arms a timer for the control now under the pointer.
 * When the timer fires with the pointer still there, the bubble is placed above that control and
 * shown. All tips share one timer and one pending id, so the last control found under the pointer
 * wins.
 */
#include "app/win32/tip_wnd.h"

#include "app/tip_placement.h"
#include "res/resource.h"
#include "ui/skin/scaled_geometry.h"

namespace {

constexpr UINT_PTR kTipTimer = 1;
// SetTimer with the same id restarts the count, so a tip appears 200 ms after the last mouse move
// over its control.
constexpr UINT kTipDelay = 200;
constexpr int kBubbleWidth = 160;
constexpr int kBubbleHeight = 47;
constexpr SkinMargins kBubbleMargins{-1, -1, 55, 20};
// The text sits in the bubble's body, above its point.
constexpr float kBodyHeight = 39;
constexpr std::uint32_t kInk = 0xFF1C2541;

TipRect ToTipRect(const RECT& r) { return TipRect{r.left, r.top, r.right, r.bottom}; }

// MONITOR_DEFAULTTONEAREST gives a monitor even for a control that lies outside every screen.
TipRect WorkAreaOf(const RECT& rect) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
  return ToTipRect(info.rcWork);
}

}  // namespace

CTipWnd::CTipWnd(CSkinDialog* pParent) : CLayeredDialog(IDD_TIP, pParent), m_pHost(pParent) {
  Skin().AddFrameImage(IDB_TIP, "PNG", kBubbleMargins, RECT{-1, -1, -1, -1}, true);
  OnTimer(kTipTimer, [this] { OnTipTimer(); });
}

BOOL CTipWnd::Create() {
  SetLayered(RECT{0, 0, kBubbleWidth, kBubbleHeight});
  return CLayeredDialog::Create(m_pParentWnd);
}

void CTipWnd::AddTip(UINT controlId, const std::string& text) { m_tips[controlId] = Tip{text, false}; }

void CTipWnd::RelayEvent(const MSG* pMsg) {
  // Only mouse moves count, and only once the bubble window exists.
  if (pMsg->message == WM_MOUSEMOVE && m_hWnd != nullptr && FromParent(pMsg->hwnd)) OnMouseMove();
}

bool CTipWnd::FromParent(HWND hWnd) const {
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  return parent != nullptr && (hWnd == parent || IsChild(parent, hWnd));
}

bool CTipWnd::PointerInside(UINT controlId) const {
  HWND control = m_pParentWnd != nullptr ? m_pParentWnd->GetDlgItem(static_cast<int>(controlId)) : nullptr;
  if (control == nullptr) return false;
  RECT place{};
  POINT pointer{};
  // GetWindowRect and GetCursorPos both give screen coordinates. If either call fails, the pointer
  // counts as outside.
  return ::GetWindowRect(control, &place) && GetCursorPos(&pointer) && PtInRect(&place, pointer);
}

// A shown tip whose control the pointer left goes first, so that moving straight from one
// control onto another keeps the new control's pending tip.
void CTipWnd::OnMouseMove() {
  for (auto& [id, tip] : m_tips) {
    if (!tip.shown || PointerInside(id)) continue;
    KillTimer(kTipTimer);
    tip.shown = false;
    ShowWindow(SW_HIDE);
  }
  for (auto& [id, tip] : m_tips) {
    if (tip.shown || !PointerInside(id)) continue;
    m_nPendingId = id;
    SetTimer(kTipTimer, kTipDelay);
  }
}

void CTipWnd::OnTipTimer() {
  KillTimer(kTipTimer);
  const auto tip = m_tips.find(m_nPendingId);
  // The pointer may have left during the delay. In that case nothing is shown and the tip stays
  // marked unshown.
  if (tip == m_tips.end() || !PointerInside(tip->first)) return;
  ShowTip(tip->first, tip->second.text);
  tip->second.shown = true;
}

// Above the control, as wide as the text needs, at the host's DPI (which a move to another monitor
// changes), drawn and then shown without taking the focus.
void CTipWnd::ShowTip(UINT controlId, const std::string& text) {
  RECT control{};
  ::GetWindowRect(m_pParentWnd->GetDlgItem(static_cast<int>(controlId)), &control);
  const int dpi = m_pHost->Dpi();
  // The skin's DPI changes only when the host's differs, for example after the host has moved to a
  // monitor with another scale.
  if (dpi != Skin().Dpi()) Skin().SetDpi(dpi);
  const TipRect place =
      PlaceTip(ToTipRect(control), text.size(), ScaleEdge(kBubbleHeight, dpi), WorkAreaOf(control), dpi);
  SkinTextItem item;
  item.text = text;
  item.color = kInk;
  item.align = kAlignCenter;
  item.lineAlign = kAlignCenter;
  item.layout = {0, 0, 0, kBodyHeight};
  item.relative = true;
  Skin().AddText(item);
  SetWindowPos(nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The layered window is redrawn at its new place and size before it is made visible.
  UpdateLayered();
  // HWND_TOP with SWP_NOACTIVATE raises the bubble and shows it without taking the focus from the
  // parent.
  SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
