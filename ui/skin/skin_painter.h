#pragma once
// The skin painter of one window: pictures and rounded rectangles drawn in the order they were
// added, then the text groups, onto the window's off-screen background. Places, sizes and fonts
// are the design's at 96 DPI; the painter draws them at its window's DPI, its pictures from the
// set drawn for that DPI.
#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/skin/nine_part.h"
#include "ui/skin/skin_text.h"

class CSkinPainter {
 public:
  // The DPI the skin is drawn at; the resource pictures are loaded anew for it.
  void SetDpi(int dpi);
  int Dpi() const { return m_dpi; }
  // A picture at (x, y) in its own size. An element with the same place, size and settings only
  // gets the new picture.
  void AddImage(UINT nID, LPCSTR type, int x, int y, Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone);
  // The same for a picture read from a file.
  void AddImageFile(const std::string& path, int x, int y,
                    Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone);
  // A picture stretched over rect, or over the whole client area with fill, keeping its fixed
  // border. An element with the same rectangle and margins only gets the new picture.
  void AddFrameImage(UINT nID, LPCSTR type, SkinMargins margins, const RECT& rect, bool fill = false,
                     Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone);
  // A rounded rectangle (ARGB colours; corner is the diameter of its rounding).
  void AddRoundRect(Gdiplus::ARGB outline, Gdiplus::ARGB fillColor, int corner, const RECT& rect, bool fill = false);
  // Adds or replaces the text group at the item's position.
  void AddText(const SkinTextItem& item);

  // Draws everything into a device context holding the window's client area.
  void Draw(HDC hdc, const RECT& client) const;
  void Draw(Gdiplus::Graphics& graphics, const RECT& client) const;

 private:
  enum class Kind { kPicture, kRoundRect };
  struct Element {
    Kind kind = Kind::kPicture;
    RECT rect{-1, -1, -1, -1};
    bool fill = false;
    bool stretched = false;
    SkinMargins margins;
    Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone;
    UINT resource = 0;  // 0: a picture from a file, kept as it is
    std::string type;
    std::shared_ptr<Gdiplus::Bitmap> picture;
    Gdiplus::ARGB outline = 0;
    Gdiplus::ARGB fillColor = 0;
    int corner = 0;
  };

  void LoadPicture(Element& element) const;
  void AddPicture(Element element);
  void PlacePicture(Element element, int x, int y);
  // Where the element lies in a client area at the painter's DPI.
  RECT PlaceOf(const Element& element, const RECT& client) const;
  void DrawPicture(Gdiplus::Graphics& graphics, const Element& element, const RECT& place, const RECT& client) const;
  void DrawRoundRect(Gdiplus::Graphics& graphics, const Element& element, const RECT& place) const;
  void DrawTexts(Gdiplus::Graphics& graphics, const RECT& client) const;

  int m_dpi = 96;
  std::vector<Element> m_elements;
  SkinTextGroups m_texts;
};

// Draws one text item in a layout rectangle with GDI+, its font of the item's points at dpi.
void DrawSkinText(Gdiplus::Graphics& graphics, const SkinTextItem& item, const Gdiplus::RectF& layout, int dpi = 96);

// A text item's layout of the design scaled to dpi.
Gdiplus::RectF ScaledTextLayout(const SkinTextRect& layout, int dpi);
