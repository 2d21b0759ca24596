/*
 * Implements an owner-drawn push button, check box or radio button that draws pictures loaded at
 * its window's DPI, with captions that vary by state. SetImage chooses one strip of frames and
 * SetImages four separate pictures. Paint composes background, picture and caption off-screen for
 * CurrentState; it is reached from WM_PAINT, WM_PRINTCLIENT, DrawItem, DrawInto and the flash
 * message. Mouse, key and BM_ messages update m_bPressed, m_bPressedInside, m_bHover and m_nCheck,
 * and each change is followed by Repaint. EmulateClick applies the auto check and radio behaviour
 * of the type recorded at subclassing, and posts the optional notify message.
 */
#include "ui/skin/skin_button.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "ui/framework/control_tooltip.h"
#include "ui/skin/picture_scaling.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_messages.h"
#include "ui/skin/skin_painter.h"
#include "ui/skin/window_dpi.h"
#include "ui/skin/window_shape.h"

namespace {

// Each channel times 1.05, plus 0.05.
const Gdiplus::ColorMatrix kBrighten = {
    {{1.05f, 0, 0, 0, 0}, {0, 1.05f, 0, 0, 0}, {0, 0, 1.05f, 0, 0}, {0, 0, 0, 1, 0}, {0.05f, 0.05f, 0.05f, 0, 1}}};
// Luminance weights 0.3, 0.59, 0.11.
const Gdiplus::ColorMatrix kGrey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                     {0.59f, 0.59f, 0.59f, 0, 0},
                                     {0.11f, 0.11f, 0.11f, 0, 0},
                                     {0, 0, 0, 1, 0},
                                     {0, 0, 0, 0, 1}}};

// A null picture draws nothing; otherwise the picture is drawn at its own pixel size.
void DrawPicture(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* picture, int x, int y) {
  if (picture == nullptr) return;
  const INT width = static_cast<INT>(picture->GetWidth());
  const INT height = static_cast<INT>(picture->GetHeight());
  graphics.DrawImage(picture, Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
}

// Frame n is the band of columns starting at n * width in the strip; the matrix, when given,
// recolours it.
void DrawFrame(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& strip, int frame, int width, int height, POINT at,
               const Gdiplus::ColorMatrix* matrix) {
  Gdiplus::ImageAttributes attributes;
  if (matrix != nullptr) attributes.SetColorMatrix(matrix);
  graphics.DrawImage(&strip, Gdiplus::Rect(at.x, at.y, width, height), frame * width, 0, width, height,
                     Gdiplus::UnitPixel, matrix != nullptr ? &attributes : nullptr);
}

}  // namespace

CSkinButtonEx::~CSkinButtonEx() {
  if (m_hBackground != nullptr) DeleteObject(m_hBackground);
}

// The button type is recorded before the style is replaced by BS_OWNERDRAW, because auto check box
// and radio behaviour is then handled here from m_nType.
void CSkinButtonEx::PreSubclassWindow() {
  const LONG_PTR style = GetStyle();
  m_nType = static_cast<int>(style & BS_TYPEMASK);
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

// "PNG" pictures come from the set for the button's DPI, each frame of the strip scaled on its own.
BOOL CSkinButtonEx::SetImage(UINT nID, LPCSTR type, int nFrames, BOOL resize, BOOL shape, BOOL extraFrame) {
  // IS_INTRESOURCE catches a type given as a resource number, which lstrcmpiA must not read as a
  // string.
  const bool png = !IS_INTRESOURCE(type) && lstrcmpiA(type, "PNG") == 0;
  SkinPicture picture = png ? LoadSkinImageAt(nID, WindowDpi(m_hWnd), std::max(nFrames, 1)) : LoadSkinImage(nID, type);
  // On failure the previous picture and frame sizes stay in place.
  if (!picture) return FALSE;
  m_strip = std::move(picture);
  m_nFrames = std::max(nFrames, 1);
  // Integer division: a 322-pixel strip of 4 frames gives frames 80 wide.
  m_nFrameWidth = static_cast<int>(m_strip->GetWidth()) / m_nFrames;
  m_nFrameHeight = static_cast<int>(m_strip->GetHeight());
  m_bExtraFrame = extraFrame != FALSE;
  FitToPicture(*m_strip, m_nFrameWidth, m_nFrameHeight, resize, shape);
  Repaint();
  return TRUE;
}

BOOL CSkinButtonEx::SetImages(UINT normal, UINT hover, UINT pressed, UINT disabled, BOOL resize, BOOL shape) {
  const UINT ids[4] = {normal, hover, pressed, disabled};
  const int dpi = WindowDpi(m_hWnd);
  for (int i = 0; i < 4; ++i) m_pictures[i] = LoadSkinImageAt(ids[i], dpi);
  // Clearing the strip makes Paint draw the four pictures.
  m_strip.reset();
  if (!m_pictures[0]) return FALSE;
  // Size and shape follow the normal picture.
  FitToPicture(*m_pictures[0], static_cast<int>(m_pictures[0]->GetWidth()),
               static_cast<int>(m_pictures[0]->GetHeight()), resize, shape);
  Repaint();
  return TRUE;
}

void CSkinButtonEx::FitToPicture(Gdiplus::Bitmap& picture, int width, int height, BOOL resize, BOOL shape) {
  if (resize) SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The shape is built from the first frame's area of the picture.
  if (shape) ApplyWindowShape(m_hWnd, RegionFromPicture(picture, Gdiplus::Rect(0, 0, width, height)));
}

void CSkinButtonEx::SetTextStyles(const SkinTextItem& normal, const SkinTextItem& hover, const SkinTextItem& pressed,
                                  const SkinTextItem& disabled) {
  // Each call appends one more caption per state, and DrawCaption draws all of them in order.
  m_captions[kStateNormal].push_back(normal);
  m_captions[kStateHover].push_back(hover);
  m_captions[kStatePressed].push_back(pressed);
  m_captions[kStateDisabled].push_back(disabled);
  Repaint();
}

void CSkinButtonEx::ClearTextStyles() {
  for (std::vector<SkinTextItem>& captions : m_captions) captions.clear();
  Repaint();
}

void CSkinButtonEx::SetNotify(UINT message, int moment) {
  m_nNotifyMessage = message;
  m_nNotifyMoment = moment;
}

void CSkinButtonEx::SetTooltipText(const std::string& text) {
  m_hTooltip = SetControlTooltip(m_hTooltip, m_hWnd, text);
}

void CSkinButtonEx::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) const {
  RelayControlTooltip(m_hTooltip, m_hWnd, message, wParam, lParam);
}

// Keeps a copy of the parent's pixels under the button, and Paint starts every frame from it, so
// transparent parts of the picture show the parent. Each call replaces the earlier copy.
void CSkinButtonEx::CopyParentBackground(HDC parent, const RECT& rectInParent) {
  const int width = rectInParent.right - rectInParent.left;
  const int height = rectInParent.bottom - rectInParent.top;
  if (m_hBackground != nullptr) DeleteObject(m_hBackground);
  m_hBackground = CreateCompatibleBitmap(parent, width, height);
  HDC copy = CreateCompatibleDC(parent);
  HGDIOBJ old = SelectObject(copy, m_hBackground);
  BitBlt(copy, 0, 0, width, height, parent, rectInParent.left, rectInParent.top, SRCCOPY);
  SelectObject(copy, old);
  DeleteDC(copy);
  Repaint();
}

void CSkinButtonEx::DrawInto(HDC parent, POINT at) {
  // The pending paint is validated afterwards, since the button has just been drawn into the
  // parent.
  Paint(parent, CurrentState(), -1, at);
  ::ValidateRect(m_hWnd, nullptr);
}

ButtonState CSkinButtonEx::CurrentState() const {
  ButtonFlags flags;
  flags.disabled = !IsWindowEnabled();
  // A press only counts while the pointer is still inside, so dragging off the button shows it
  // unpressed.
  flags.pressed = m_bPressed && m_bPressedInside;
  flags.checked = m_nCheck != 0;
  flags.hover = m_bHover;
  flags.focused = GetFocus() == m_hWnd;
  return StateOf(flags);
}

BOOL CSkinButtonEx::DrawItem(LPDRAWITEMSTRUCT item) {
  Paint(item->hDC, CurrentState(), -1);
  return TRUE;
}

// Composes the button off-screen over the parent's background and copies it to the target, its
// top left corner at `at`. stripFrame draws that frame of the strip instead of the state's
// pictures (-1: by state).
void CSkinButtonEx::Paint(HDC target, ButtonState state, int stripFrame, POINT at) {
  const RECT client = GetClientRect();
  // The button is composed off-screen at the client size and copied in one BitBlt, so the target
  // never shows a half-drawn button.
  HDC offscreen = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  HGDIOBJ old = SelectObject(offscreen, bitmap);
  if (m_hBackground != nullptr) {
    HDC copy = CreateCompatibleDC(target);
    HGDIOBJ oldCopy = SelectObject(copy, m_hBackground);
    BitBlt(offscreen, 0, 0, client.right, client.bottom, copy, 0, 0, SRCCOPY);
    SelectObject(copy, oldCopy);
    DeleteDC(copy);
  } else {
    // Without a copied parent background, the button face colour fills the client.
    FillRect(offscreen, &client, GetSysColorBrush(COLOR_BTNFACE));
  }
  {
    // The Graphics lives in its own block so it is destroyed, and its drawing finished on the DC,
    // before BitBlt copies the bitmap.
    Gdiplus::Graphics graphics(offscreen);
    // Nearest neighbour with a half-pixel offset draws the pictures pixel for pixel, without
    // blending neighbours.
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (m_strip) {
      DrawStrip(graphics, state, stripFrame);
    } else {
      DrawFourPictures(graphics, state);
    }
    // A strip frame drawn on request is shown without a caption.
    if (stripFrame < 0) DrawCaption(graphics, state, client);
  }
  BitBlt(target, at.x, at.y, client.right, client.bottom, offscreen, 0, 0, SRCCOPY);
  // The old bitmap is selected back before the bitmap and the DC are deleted.
  SelectObject(offscreen, old);
  DeleteObject(bitmap);
  DeleteDC(offscreen);
}

void CSkinButtonEx::DrawStrip(Gdiplus::Graphics& graphics, ButtonState state, int stripFrame) const {
  const int stateFrames = StateFrameCount(m_nFrames, m_bExtraFrame);
  // An explicit frame, or a strip with at least two state frames, draws one frame as it is; a
  // single state frame is varied by colour matrix or offset instead.
  if (stripFrame >= 0 || stateFrames >= 2) {
    // An explicit frame past the end is clamped to the last frame.
    const int frame = stripFrame >= 0 ? std::min(stripFrame, m_nFrames - 1) : StripFrame(state, stateFrames);
    DrawFrame(graphics, *m_strip, frame, m_nFrameWidth, m_nFrameHeight, {0, 0}, nullptr);
    return;
  }
  switch (SingleFrameLookOf(state)) {
    case SingleFrameLook::kBrightened:
      DrawFrame(graphics, *m_strip, 0, m_nFrameWidth, m_nFrameHeight, {0, 0}, &kBrighten);
      break;
    case SingleFrameLook::kShifted:
      // The shifted look moves the frame by the pressed offset scaled to the DPI.
      DrawFrame(graphics, *m_strip, 0, m_nFrameWidth, m_nFrameHeight, PressedOffset(), nullptr);
      break;
    case SingleFrameLook::kGrey:
      DrawFrame(graphics, *m_strip, 0, m_nFrameWidth, m_nFrameHeight, {0, 0}, &kGrey);
      break;
    case SingleFrameLook::kPlain:
      DrawFrame(graphics, *m_strip, 0, m_nFrameWidth, m_nFrameHeight, {0, 0}, nullptr);
      break;
  }
}

// The state's picture first, then the normal picture over it (moved by the offset while pressed).
void CSkinButtonEx::DrawFourPictures(Gdiplus::Graphics& graphics, ButtonState state) const {
  POINT at{0, 0};
  // Only these three states draw their own picture, underneath; the normal picture is always drawn
  // on top of it, shifted while pressed.
  if (state == kStateHover || state == kStatePressed || state == kStateDisabled) {
    DrawPicture(graphics, m_pictures[state].get(), 0, 0);
    if (state == kStatePressed) at = PressedOffset();
  }
  DrawPicture(graphics, m_pictures[kStateNormal].get(), at.x, at.y);
}

POINT CSkinButtonEx::PressedOffset() const {
  // The offset is stored in design pixels and scaled to the window's DPI.
  const int dpi = WindowDpi(m_hWnd);
  return POINT{ScaleEdge(m_ptPressedOffset.x, dpi), ScaleEdge(m_ptPressedOffset.y, dpi)};
}

void CSkinButtonEx::DrawCaption(Gdiplus::Graphics& graphics, ButtonState state, const RECT& client) const {
  const int dpi = WindowDpi(m_hWnd);
  // Styled captions need all four lists filled; if any list is empty, the window text is drawn
  // with default styles instead.
  const bool anyEmpty = std::any_of(std::begin(m_captions), std::end(m_captions),
                                    [](const std::vector<SkinTextItem>& list) { return list.empty(); });
  if (anyEmpty) {
    SkinTextItem item;
    item.text = GetWindowText();
    // An empty window text draws nothing.
    if (item.text.empty()) return;
    item.align = kAlignCenter;
    item.lineAlign = kAlignCenter;
    item.color = state == kStateDisabled ? 0xFF8A8F99 : 0xFF000000;
    // A pressed caption moves one design pixel, scaled to the DPI.
    const float shift = state == kStatePressed ? static_cast<float>(ScaleEdge(1, dpi)) : 0.0f;
    DrawSkinText(graphics, item,
                 Gdiplus::RectF(shift, shift, static_cast<float>(client.right), static_cast<float>(client.bottom)),
                 dpi);
    return;
  }
  // The client size is turned back into design pixels so the items are placed in the design and
  // their layout scaled again.
  const int width = DesignLength(client.right, dpi);
  const int height = DesignLength(client.bottom, dpi);
  for (const SkinTextItem& item : m_captions[CaptionListOf(state)]) {
    DrawSkinText(graphics, item, ScaledTextLayout(PlaceText(item, width, height), dpi), dpi);
  }
}

bool CSkinButtonEx::PointerInside(LPARAM lParam) const {
  const RECT client = GetClientRect();
  // GET_X_LPARAM keeps the sign, so points left of or above the button during a capture count as
  // outside.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

void CSkinButtonEx::EmulateClick() {
  // Auto check boxes toggle, and auto radio buttons only ever become checked. The notify message
  // is posted, so the parent receives it after the current message.
  if (m_nType == BS_AUTOCHECKBOX) SetCheckState(m_nCheck != 0 ? BST_UNCHECKED : BST_CHECKED);
  if (m_nType == BS_AUTORADIOBUTTON) SetCheckState(BST_CHECKED);
  if (m_nNotifyMessage != 0) ::PostMessageA(GetParent(), m_nNotifyMessage, 0, 0);
}

void CSkinButtonEx::SetCheckState(WPARAM check) {
  // Only auto check boxes and auto radio buttons keep a check; every other type stays at 0. Any
  // value except BST_UNCHECKED checks, so BST_INDETERMINATE counts as checked.
  m_nCheck = (m_nType != BS_AUTOCHECKBOX && m_nType != BS_AUTORADIOBUTTON) || check == BST_UNCHECKED ? 0 : 1;
  // Checking a radio clears the others in its group at once.
  if (m_nType == BS_AUTORADIOBUTTON && m_nCheck != 0) CancelOtherRadios();
  Repaint();
}

// The group runs from the control with WS_GROUP at or before this one to the next one with it.
void CSkinButtonEx::CancelOtherRadios() const {
  HWND first = m_hWnd;
  // Walks back until it reaches a control with WS_GROUP or the first sibling; if this control has
  // WS_GROUP, it starts the group itself.
  for (HWND previous; (GetWindowLongPtrA(first, GWL_STYLE) & WS_GROUP) == 0 &&
                      (previous = ::GetWindow(first, GW_HWNDPREV)) != nullptr;) {
    first = previous;
  }
  for (HWND control = first; control != nullptr; control = ::GetWindow(control, GW_HWNDNEXT)) {
    // The next control with WS_GROUP starts another group and ends this one.
    if (control != first && (GetWindowLongPtrA(control, GWL_STYLE) & WS_GROUP) != 0) break;
    // At once, never queued: a queued cancel would clear a check set after it.
    if (control != m_hWnd) ::SendMessageA(control, WM_CANCEL_CHECKED_RADIO, 0, 0);
  }
}

LRESULT CSkinButtonEx::OnPress(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallSuper(WM_LBUTTONDOWN, wParam, lParam);  // a double click is a second press
  m_bPressed = true;
  m_bPressedInside = true;
  // With kNotifyOnPress the click happens immediately, whether or not the button is later released
  // over it.
  if (m_nNotifyMoment == kNotifyOnPress) EmulateClick();
  Repaint();
  return result;
}

LRESULT CSkinButtonEx::OnRelease(WPARAM, LPARAM lParam) {
  // A click needs a press that began on the button and a release over it; the pressed flag is
  // cleared either way.
  const bool click = m_bPressed && PointerInside(lParam);
  m_bPressed = false;
  // A release outside clears hover here, since the capture may have cancelled leave tracking.
  if (!PointerInside(lParam)) m_bHover = false;
  if (click && m_nNotifyMoment == kNotifyOnRelease) EmulateClick();
  const LRESULT result = Default();  // BN_CLICKED to the parent when released over the button
  Repaint();
  return result;
}

// Leave tracking is armed at every move over the button: a capture in between cancels it.
void CSkinButtonEx::OnMouseMove(LPARAM lParam) {
  const bool inside = PointerInside(lParam);
  if (inside) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
  // Hover is entered once per visit, and with kNotifyOnHover entering counts as a click.
  if (!m_bHover && inside) {
    m_bHover = true;
    if (m_nNotifyMoment == kNotifyOnHover) EmulateClick();
    Repaint();
  }
  // While captured after a press, crossing the button's edge switches the pressed look on or off.
  if (m_bPressed && ::GetCapture() == m_hWnd && inside != m_bPressedInside) {
    m_bPressedInside = inside;
    Repaint();
  }
}

// Space changes the check as a click would, but posts no notify message.
void CSkinButtonEx::OnSpace() {
  if (m_nType == BS_AUTOCHECKBOX) SetCheckState(m_nCheck != 0 ? BST_UNCHECKED : BST_CHECKED);
  if (m_nType == BS_AUTORADIOBUTTON) SetCheckState(BST_CHECKED);
}

LRESULT CSkinButtonEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Other radios of the group send this message; only a checked auto radio clears itself.
  if (message == WM_CANCEL_CHECKED_RADIO) {
    if (m_nType == BS_AUTORADIOBUTTON && m_nCheck != 0) SetCheckState(BST_UNCHECKED);
    return 0;
  }
  if (message == WM_SKIN_FLASH_BUTTON) {
    // wParam is the DC to draw into and lParam the strip frame; only a strip with the extra frame
    // responds.
    if (m_bExtraFrame && m_strip) Paint(reinterpret_cast<HDC>(wParam), CurrentState(), static_cast<int>(lParam));
    return 0;
  }
  // Every mouse message goes to the tooltip first, whatever is done with it below.
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) RelayToTooltip(message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnPress(wParam, lParam);
    case WM_LBUTTONUP:
      return OnRelease(wParam, lParam);
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return Default();
    case WM_MOUSELEAVE:
      m_bHover = false;
      Repaint();
      return 0;
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
      // Losing focus releases the capture, which also sends WM_CAPTURECHANGED; in both cases the
      // press is abandoned.
      if (message == WM_KILLFOCUS && ::GetCapture() == m_hWnd) ReleaseCapture();
      m_bPressed = false;
      Repaint();
      return Default();
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) OnSpace();
      return Default();
    case BM_SETCHECK:
      // The check is kept in m_nCheck rather than by the owner-drawn control, so BM_GETCHECK must
      // answer from it too.
      SetCheckState(wParam);
      return 0;
    case BM_GETCHECK:
      return m_nCheck;
    case WM_ERASEBKGND:
      // Paint covers the whole client, so erasing first would only add flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(m_hWnd, &paint);
      Paint(hdc, CurrentState(), -1);
      EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam), CurrentState(), -1);
      return 0;
    case WM_SETCURSOR:
      // Without a cursor of its own, the base class chooses the cursor.
      if (m_hCursor == nullptr) break;
      ::SetCursor(m_hCursor);
      return TRUE;
    case WM_DESTROY:
      // The tooltip window is destroyed with the button, and the base class then handles
      // WM_DESTROY.
      if (m_hTooltip != nullptr) ::DestroyWindow(m_hTooltip);
      m_hTooltip = nullptr;
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
