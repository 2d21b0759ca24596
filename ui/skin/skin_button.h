#pragma once
// The owner-drawn image button: a strip of state pictures or four pictures, captions by state,
// drawn over a copy of the parent's skin; it also acts as an auto check box or radio button.
#include <string>
#include <vector>

#include "ui/framework/controls.h"
#include "ui/skin/button_state.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/skin_text.h"

class CSkinButtonEx : public CButton {
 public:
  static constexpr const char* kRuntimeClassName = "CSkinButtonEx";
  // When the notify message is posted to the parent.
  enum NotifyMoment : int { kNotifyOnPress = 0, kNotifyOnRelease = 1, kNotifyOnHover = 2 };

  CSkinButtonEx() = default;
  ~CSkinButtonEx() override;

  // Strip mode: nFrames pictures side by side (the last one an extra frame when extraFrame).
  // resize gives the button the frame's size; shape cuts it to the frame's opaque pixels.
  BOOL SetImage(UINT nID, LPCSTR type, int nFrames, BOOL resize = FALSE, BOOL shape = FALSE, BOOL extraFrame = FALSE);
  // Four-picture mode ("PNG" resources); the size and shape come from the normal picture.
  BOOL SetImages(UINT normal, UINT hover, UINT pressed, UINT disabled, BOOL resize = FALSE, BOOL shape = FALSE);
  // How far the picture moves while pressed, in the design's pixels (scaled to the window's DPI).
  void SetPressedOffset(int dx, int dy) { m_ptPressedOffset = {dx, dy}; }
  // Appends one caption item to each state's list.
  void SetTextStyles(const SkinTextItem& normal, const SkinTextItem& hover, const SkinTextItem& pressed,
                     const SkinTextItem& disabled);
  // Drops every caption item, so that new ones replace them.
  void ClearTextStyles();
  void SetNotify(UINT message, int moment = kNotifyOnRelease);
  void SetCursor(HCURSOR cursor) { m_hCursor = cursor; }
  void SetTooltipText(const std::string& text);

  // Takes the part of the parent's composed background that lies under the button.
  void CopyParentBackground(HDC parent, const RECT& rectInParent);
  // Draws the button in its current state into the parent's picture at its place there, and
  // leaves it nothing to paint: the parent's frame then comes to the screen with its buttons.
  void DrawInto(HDC parent, POINT at);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  ButtonState CurrentState() const;
  void Paint(HDC target, ButtonState state, int stripFrame, POINT at = {0, 0});
  void DrawStrip(Gdiplus::Graphics& graphics, ButtonState state, int stripFrame) const;
  void DrawFourPictures(Gdiplus::Graphics& graphics, ButtonState state) const;
  void DrawCaption(Gdiplus::Graphics& graphics, ButtonState state, const RECT& client) const;
  // The pressed offset at the window's DPI.
  POINT PressedOffset() const;
  void FitToPicture(Gdiplus::Bitmap& picture, int width, int height, BOOL resize, BOOL shape);

  LRESULT OnPress(WPARAM wParam, LPARAM lParam);
  LRESULT OnRelease(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(LPARAM lParam);
  void OnSpace();
  void EmulateClick();
  void SetCheckState(WPARAM check);
  void CancelOtherRadios() const;
  bool PointerInside(LPARAM lParam) const;
  void Repaint() { InvalidateRect(m_hWnd, nullptr, FALSE); }
  void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) const;

  int m_nType = BS_PUSHBUTTON;  // BS_AUTOCHECKBOX and BS_AUTORADIOBUTTON have behaviour; others push
  int m_nCheck = 0;
  bool m_bPressed = false;
  bool m_bPressedInside = false;
  bool m_bHover = false;

  SkinPicture m_strip;
  int m_nFrames = 1;
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;
  bool m_bExtraFrame = false;
  SkinPicture m_pictures[4];  // normal, hover, pressed or checked, disabled
  POINT m_ptPressedOffset{0, 0};
  std::vector<SkinTextItem> m_captions[4];

  UINT m_nNotifyMessage = 0;
  int m_nNotifyMoment = kNotifyOnRelease;
  HWND m_hTooltip = nullptr;
  HCURSOR m_hCursor = nullptr;
  HBITMAP m_hBackground = nullptr;
};
