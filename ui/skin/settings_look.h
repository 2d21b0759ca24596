#pragma once
// The look shared by the small settings dialogs: the dialog picture with its blue title band,
// the caption and texts drawn on the skin, the check box, the caption button and the close button.
#include <windows.h>

#include <string>

#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

// Places in the design's pixels, common to the settings dialogs; each is scaled to the dialog's DPI.
constexpr int kSettingsTitleBand = 30;
constexpr POINT kSettingsCheckBox{20, 46};
constexpr int kSettingsIndent = 40;  // texts that belong to the check box start under its caption

// The dialog picture over the whole window, the caption (a string) white on the band; the window
// is dragged by the band and keeps Escape and Enter from closing it.
void SetUpSettingsSkin(CSkinDialog& dialog, UINT caption);
// A text of the string table on the body at (x, y), one line high and width wide; muted for explanations.
void AddSettingsText(CSkinDialog& dialog, UINT text, int x, int y, int width, bool muted);

// A control at the rectangle (the design's client pixels of its dialog) scaled to the dialog's DPI,
// its z-order kept.
void PlaceControl(const CSkinDialog& dialog, HWND control, const RECT& place);
// A heading's font, bold 宋体 of the design's 14 pixels at the dialog's DPI; the caller deletes it.
HFONT CreateHeadingFont(const CSkinDialog& dialog);
// The control shows `font` and `owned` holds it from now on; the font `owned` held before is
// deleted once the control no longer shows it.
void GiveOwnedFont(HWND control, HFONT& owned, HFONT font);
// The dialog at its size of the design, centred over its owner or the work area.
void PlaceSettingsDialog(CSkinDialog& dialog, int width, int height);

// The buttons are set up once and placed at every DPI the dialog takes: the place functions load
// the pictures for the dialog's DPI and move the buttons to their places of the design scaled.

// The box of IDB_CHECKBOX with its caption in the body's ink beside it.
void SetUpSettingsCheckBox(CSkinButtonEx& box, UINT id, CSkinDialog& dialog);
// The box at the common place.
void PlaceSettingsCheckBox(CSkinButtonEx& box, const CSkinDialog& dialog);
// The generic button picture with its caption in the accent blue.
void SetUpCaptionButton(CSkinButtonEx& button, UINT id, CSkinDialog& dialog);
// Such a button at (x, y) of the dialog.
void PlaceCaptionButton(CSkinButtonEx& button, const CSkinDialog& dialog, POINT at);
// A new caption for such a button, in the same styles.
void SetCaptionButtonText(CSkinButtonEx& button, const std::string& caption);
// Such a button at the right of the footer.
void PlaceSettingsButton(CSkinButtonEx& button, const CSkinDialog& dialog, int dialogWidth, int dialogHeight);
// The close button "X" of the title band: the picture alone.
void SetUpSettingsClose(CSkinButtonEx& button, UINT id, CSkinDialog& dialog);
// The close button at the right of the title band.
void PlaceSettingsClose(CSkinButtonEx& button, const CSkinDialog& dialog, int dialogWidth);
