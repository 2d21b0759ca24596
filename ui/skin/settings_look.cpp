/*
 * Builds the shared skin of the settings dialogs on CSkinDialog and CSkinButtonEx. The SetUp
 * functions subclass controls and give them text styles once. The Place functions load pictures
 * for the dialog's current DPI and move controls to the design's places, scaled by the dialog, so
 * a Place call must follow SetUp and each DPI change. Texts are skin items laid out in the
 * design's pixels and coloured with the constants here.
 */
#include "ui/skin/settings_look.h"

#include <string>
#include <utility>

#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

// In SkinMargins order (top, bottom, left, right) the top margin is the title band, so the band is
// never stretched in height.
constexpr SkinMargins kBackgroundMargins{kSettingsTitleBand, 41, 2, 2};
constexpr int kLineHeight = 16;
constexpr int kBoxSize = 16;
constexpr int kBoxGap = 4;
constexpr int kButtonWidth = 80;  // one frame of IDB_BUTTON
constexpr int kButtonHeight = 26;
constexpr int kFooterBottom = 7;  // the button's distance from the bottom edge
constexpr std::uint32_t kOnBand = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF1C2541;
constexpr std::uint32_t kMuted = 0xFF5B6478;
constexpr std::uint32_t kDisabledInk = 0xFF9AA3B2;
constexpr std::uint32_t kButtonText = 0xFF1A4FC0;

SkinTextItem Line(const std::string& text, std::uint32_t color, float x, float y, float width) {
  SkinTextItem item;
  item.text = text;
  item.color = color;
  item.lineAlign = kAlignCenter;
  // The layout is x, y, width and one line's height, all in the design's pixels.
  item.layout = {x, y, width, kLineHeight};
  return item;
}

// Only the pressed style is given a shift of 1, so the caption moves by one design pixel while the
// button is down.
SkinTextItem ButtonCaption(const std::string& text, std::uint32_t color, float shift) {
  SkinTextItem item;
  item.text = text;
  item.color = color;
  item.align = kAlignCenter;
  item.lineAlign = kAlignCenter;
  item.layout = {shift, shift, 0, 0};
  item.relative = true;
  return item;
}

// A button to its place of the design, scaled to its dialog's DPI.
void MoveTo(CSkinButtonEx& button, const CSkinDialog& dialog, int x, int y) {
  // SWP_NOSIZE keeps the size the button took from its picture in SetImage.
  button.SetWindowPos(nullptr, dialog.Scaled(x), dialog.Scaled(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A check box's caption, as wide as its text in the 12-pixel font (two bytes a character).
int CheckBoxCaptionWidth(const std::string& text) { return 6 * static_cast<int>(text.size()) + 4; }

}  // namespace

void SetUpSettingsSkin(CSkinDialog& dialog, UINT caption) {
  dialog.SetBackColor(RGB(255, 255, 255));
  dialog.SetDragHeight(kSettingsTitleBand);
  dialog.SetSwallowKeys(false, true, true);
  dialog.Skin().AddFrameImage(IDB_DIALOG, "PNG", kBackgroundMargins, RECT{-1, -1, -1, -1}, true);
  // The caption sits on the band, 10 design pixels in and 7 down.
  dialog.Skin().AddText(Line(LoadText(caption), kOnBand, 10, 7, 240));
}

void AddSettingsText(CSkinDialog& dialog, UINT text, int x, int y, int width, bool muted) {
  dialog.Skin().AddText(Line(LoadText(text), muted ? kMuted : kInk, static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(width)));
}

void PlaceControl(const CSkinDialog& dialog, HWND control, const RECT& design) {
  const RECT place = dialog.ScaledRect(design);
  SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Passing the positive value from Scaled(14) asks CreateFontA for that cell height at the dialog's
// DPI.
HFONT CreateHeadingFont(const CSkinDialog& dialog) {
  return CreateFontA(dialog.Scaled(14), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

void GiveOwnedFont(HWND control, HFONT& owned, HFONT font) {
  // The control is switched to the new font before the old one is deleted, so it never refers to a
  // deleted font; owned may be null on the first call.
  HFONT old = std::exchange(owned, font);
  ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (old != nullptr) DeleteObject(old);
}

void PlaceSettingsDialog(CSkinDialog& dialog, int designWidth, int designHeight) {
  const int width = dialog.Scaled(designWidth);
  const int height = dialog.Scaled(designHeight);
  RECT over{};
  HWND owner = dialog.GetParent();
  // When there is no owner, or its rectangle cannot be read, the dialog is centred on the work
  // area instead.
  if (owner == nullptr || !::GetWindowRect(owner, &over)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
  // To centre it, a dialog 300 pixels wide over an owner spanning 100 to 700 goes to x = (100 +
  // 700 - 300) / 2 = 250.
  dialog.SetWindowPos(nullptr, (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width,
                      height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetUpSettingsCheckBox(CSkinButtonEx& box, UINT id, CSkinDialog& dialog) {
  box.SubclassDlgItem(id, &dialog);
  const std::string text = box.GetWindowText();
  // The caption starts after the 16-pixel box and the 4-pixel gap, at 20.
  const float x = kBoxSize + kBoxGap;
  const auto width = static_cast<float>(CheckBoxCaptionWidth(text));
  const SkinTextItem caption = Line(text, kInk, x, 0, width);
  // Normal, hover and pressed share one style; only a disabled box changes its ink.
  box.SetTextStyles(caption, caption, caption, Line(text, kDisabledInk, x, 0, width));
  box.SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

void PlaceSettingsCheckBox(CSkinButtonEx& box, const CSkinDialog& dialog) {
  box.SetImage(IDB_CHECKBOX, "PNG", 4);
  // The window covers the box, the gap and the caption, so a click on the caption lands on the
  // button; a 4-byte caption gives 16 + 4 + 28 = 48.
  const int width = kBoxSize + kBoxGap + CheckBoxCaptionWidth(box.GetWindowText());
  const RECT place = dialog.ScaledRect(kSettingsCheckBox.x, kSettingsCheckBox.y, width, kBoxSize);
  box.SetWindowPos(nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetUpCaptionButton(CSkinButtonEx& button, UINT id, CSkinDialog& dialog) {
  button.SubclassDlgItem(id, &dialog);
  // The caption is set through SetCaptionButtonText, so its styles match any later caption change.
  SetCaptionButtonText(button, button.GetWindowText());
  button.SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

void PlaceCaptionButton(CSkinButtonEx& button, const CSkinDialog& dialog, POINT at) {
  // The strip has four frames, and TRUE resizes the button to one frame.
  button.SetImage(IDB_BUTTON, "PNG", 4, TRUE);
  MoveTo(button, dialog, at.x, at.y);
}

void SetCaptionButtonText(CSkinButtonEx& button, const std::string& caption) {
  button.SetWindowText(caption);
  // SetTextStyles appends to the lists, so the old styles must be cleared first or both captions
  // would be drawn.
  button.ClearTextStyles();
  button.SetTextStyles(ButtonCaption(caption, kButtonText, 0), ButtonCaption(caption, kButtonText, 0),
                       ButtonCaption(caption, kButtonText, 1), ButtonCaption(caption, kDisabledInk, 0));
}

void PlaceSettingsButton(CSkinButtonEx& button, const CSkinDialog& dialog, int dialogWidth, int dialogHeight) {
  // The button sits 20 design pixels from the right edge and kFooterBottom from the bottom;
  // dialogWidth and dialogHeight are in design pixels.
  PlaceCaptionButton(button, dialog, {dialogWidth - kButtonWidth - 20, dialogHeight - kButtonHeight - kFooterBottom});
}

void SetUpSettingsClose(CSkinButtonEx& button, UINT id, CSkinDialog& dialog) {
  button.SubclassDlgItem(id, &dialog);
  // Empty captions: the picture carries the cross, the window text "X" stays its name.
  const SkinTextItem none;
  button.SetTextStyles(none, none, none, none);
}

void PlaceSettingsClose(CSkinButtonEx& button, const CSkinDialog& dialog, int dialogWidth) {
  button.SetImage(IDB_DIALOG_CLOSE, "PNG", 4, TRUE);
  // The close button sits 25 design pixels from the right and 5 from the top, inside the title
  // band.
  MoveTo(button, dialog, dialogWidth - 25, 5);
}
