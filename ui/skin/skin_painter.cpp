/*
 * Keeps an ordered list of elements, namely pictures (unstretched or nine-part stretched) and
 * rounded rectangles, plus the text groups, and draws them for one DPI. Element rectangles are
 * stored in the design's 96-DPI units. PlaceOf turns them into device pixels, or takes the whole
 * client area for fill, and DrawPicture cuts a stretched picture into patches. "PNG" resource
 * pictures come from the set for the current DPI, so SetDpi reloads them; pictures from files keep
 * their pixels. Adding a picture whose place and settings match an existing element only swaps
 * that element's bitmap, so the drawing order stays the same.
 */
#include "ui/skin/skin_painter.h"

#include <algorithm>

#include "ui/framework/wide_text.h"
#include "ui/skin/picture_scaling.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/window_dpi.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameMargins(const SkinMargins& a, const SkinMargins& b) {
  return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

// Crisp stretching: every target pixel takes one picture pixel, edges included.
void PrepareForPictures(Gdiplus::Graphics& graphics) {
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  // The half-pixel offset lines pixel centres up, so nearest-neighbour sampling does not take a
  // neighbouring source pixel at a patch's edge.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

// A font's pixel size is points × dpi / 72, so 9 points at 96 DPI is 12 pixels.
constexpr float kPointsPerInch = 72;

bool IsPng(const std::string& type) { return lstrcmpiA(type.c_str(), "PNG") == 0; }

// Converts edges to origin plus size: {10, 20, 110, 60} becomes {10, 20, 100, 40}.
SkinBox BoxOf(const RECT& rect) { return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

void CSkinPainter::SetDpi(int dpi) {
  // The same DPI would reload identical pictures, so it is skipped.
  if (dpi == m_dpi) return;
  m_dpi = dpi;
  for (Element& element : m_elements) {
    // Pictures from files (resource 0) and rounded rectangles are left as they are; only resource
    // pictures are loaded again.
    if (element.kind == Kind::kPicture && element.resource != 0) LoadPicture(element);
  }
}

// A "PNG" picture from the set for the painter's DPI, any other kind as it is.
void CSkinPainter::LoadPicture(Element& element) const {
  // LoadSkinImage is called without rotation here, so the rotation below is applied exactly once.
  SkinPicture picture = IsPng(element.type) ? LoadSkinImageAt(element.resource, m_dpi)
                                            : LoadSkinImage(element.resource, element.type.c_str());
  if (picture && element.rotate != Gdiplus::RotateNoneFlipNone) picture->RotateFlip(element.rotate);
  element.picture = std::move(picture);
}

void CSkinPainter::AddImage(UINT nID, LPCSTR type, int x, int y, Gdiplus::RotateFlipType rotate) {
  Element element;
  element.resource = nID;
  // The type is copied into the element, so the caller's string need not outlive this call.
  element.type = type;
  element.rotate = rotate;
  LoadPicture(element);
  PlacePicture(std::move(element), x, y);
}

void CSkinPainter::AddImageFile(const std::string& path, int x, int y, Gdiplus::RotateFlipType rotate) {
  Element element;
  // The file loader has already rotated the picture. The stored rotate takes part only in the
  // duplicate match in AddPicture.
  element.picture = LoadSkinImageFile(path, rotate);
  element.rotate = rotate;
  PlacePicture(std::move(element), x, y);
}

// An unstretched picture takes its own size at (x, y), in the design's pixels.
void CSkinPainter::PlacePicture(Element element, int x, int y) {
  // The picture was loaded at the painter's DPI, so its pixel size is converted back to design
  // units. A missing picture gives an empty rectangle at (x, y).
  const int width = element.picture ? DesignLength(static_cast<int>(element.picture->GetWidth()), m_dpi) : 0;
  const int height = element.picture ? DesignLength(static_cast<int>(element.picture->GetHeight()), m_dpi) : 0;
  element.rect = {x, y, x + width, y + height};
  AddPicture(std::move(element));
}

void CSkinPainter::AddFrameImage(UINT nID, LPCSTR type, SkinMargins margins, const RECT& rect, bool fill,
                                 Gdiplus::RotateFlipType rotate) {
  Element element;
  element.resource = nID;
  element.type = type;
  element.rotate = rotate;
  LoadPicture(element);
  element.rect = rect;
  element.fill = fill;
  element.stretched = true;
  element.margins = margins;
  AddPicture(std::move(element));
}

void CSkinPainter::AddPicture(Element element) {
  // The match compares kind, rectangle, fill, stretch, margins and rotation, but neither resource
  // nor type.
  const auto same = std::find_if(m_elements.begin(), m_elements.end(), [&](const Element& e) {
    return e.kind == Kind::kPicture && SameRect(e.rect, element.rect) && e.fill == element.fill &&
           e.stretched == element.stretched && SameMargins(e.margins, element.margins) && e.rotate == element.rotate;
  });
  // Replacing in place keeps the element's position in the list, and so its place in the drawing
  // order.
  if (same != m_elements.end()) {
    same->picture = std::move(element.picture);
  } else {
    m_elements.push_back(std::move(element));
  }
}

void CSkinPainter::AddRoundRect(Gdiplus::ARGB outline, Gdiplus::ARGB fillColor, int corner, const RECT& rect,
                                bool fill) {
  Element element;
  element.kind = Kind::kRoundRect;
  element.rect = rect;
  element.fill = fill;
  element.outline = outline;
  element.fillColor = fillColor;
  element.corner = corner;
  // Rounded rectangles are always appended and never merged with earlier ones.
  m_elements.push_back(std::move(element));
}

// Texts are kept apart from the elements and are drawn after all of them, whatever the order of
// the calls.
void CSkinPainter::AddText(const SkinTextItem& item) { m_texts.Add(item); }

void CSkinPainter::Draw(HDC hdc, const RECT& client) const {
  Gdiplus::Graphics graphics(hdc);
  Draw(graphics, client);
}

void CSkinPainter::Draw(Gdiplus::Graphics& graphics, const RECT& client) const {
  for (const Element& element : m_elements) {
    // The place is computed again on every draw, because the client area can change size between
    // draws.
    const RECT place = PlaceOf(element, client);
    if (element.kind == Kind::kPicture) {
      DrawPicture(graphics, element, place, client);
    } else {
      DrawRoundRect(graphics, element, place);
    }
  }
  // Drawn last, so texts lie above every picture and rectangle.
  DrawTexts(graphics, client);
}

RECT CSkinPainter::PlaceOf(const Element& element, const RECT& client) const {
  // A filling element ignores its rectangle; the client area is already in device pixels.
  if (element.fill) return client;
  const RECT place = ScaledDesignRect(element.rect, m_dpi);
  // Rounded rectangles, stretched pictures and elements without a picture use the scaled rectangle
  // as it is.
  if (element.kind != Kind::kPicture || element.stretched || !element.picture) return place;
  // An unstretched picture keeps the size it was drawn at.
  return RECT{place.left, place.top, place.left + static_cast<LONG>(element.picture->GetWidth()),
              place.top + static_cast<LONG>(element.picture->GetHeight())};
}

void CSkinPainter::DrawPicture(Gdiplus::Graphics& graphics, const Element& element, const RECT& place,
                               const RECT& client) const {
  Gdiplus::Bitmap* picture = element.picture.get();
  // A picture that failed to load leaves its element invisible.
  if (picture == nullptr) return;
  PrepareForPictures(graphics);
  const int width = static_cast<int>(picture->GetWidth());
  const int height = static_cast<int>(picture->GetHeight());
  if (!element.stretched) {
    // Drawn 1:1 at its pixel size, since a resource picture was already loaded for the painter's
    // DPI.
    graphics.DrawImage(picture, Gdiplus::Rect(place.left, place.top, width, height), 0, 0, width, height,
                       Gdiplus::UnitPixel);
    return;
  }
  // The frame's border is the design's, scaled; a picture from a file is stretched as it is.
  const bool scaled = element.resource != 0 && IsPng(element.type);
  // Pictures from the DPI set have pixel sizes at m_dpi; any other picture counts as drawn at the
  // design's DPI.
  const int pictureDpi = scaled ? m_dpi : kDesignDpi;
  // With fill, the client size is converted to design units so that both paths can treat the
  // target in design units.
  const SkinBox design = element.fill ? SkinBox{0, 0, DesignLength(client.right - client.left, m_dpi),
                                                DesignLength(client.bottom - client.top, m_dpi)}
                                      : BoxOf(element.rect);
  // The DPI-set path works in design units and scales the border for m_dpi. The other path cuts
  // the picture in pixels straight against place, with the margins as given.
  const std::vector<SkinPatch> patches =
      scaled ? ScaledNinePartPatches(DesignLength(width, pictureDpi), DesignLength(height, pictureDpi), element.margins,
                                     pictureDpi, design, m_dpi)
             : NinePartPatches(width, height, element.margins, BoxOf(place));
  // Each patch copies one source rectangle of the picture into one target rectangle.
  for (const SkinPatch& patch : patches) {
    graphics.DrawImage(picture, Gdiplus::Rect(patch.target.x, patch.target.y, patch.target.width, patch.target.height),
                       patch.source.x, patch.source.y, patch.source.width, patch.source.height, Gdiplus::UnitPixel);
  }
}

void CSkinPainter::DrawRoundRect(Gdiplus::Graphics& graphics, const Element& element, const RECT& place) const {
  // One pixel less in each direction keeps the pen's right and bottom lines inside place: a place
  // 100 wide gives a path 99 wide.
  const int width = place.right - place.left - 1;
  const int height = place.bottom - place.top - 1;
  // A place 1 pixel wide or high, or smaller, draws nothing.
  if (width <= 0 || height <= 0) return;
  // The diameter is scaled to the DPI and kept no larger than the shorter side, so opposite arcs
  // cannot cross; 0 gives a plain rectangle.
  const int d = std::clamp(ScaleEdge(element.corner, m_dpi), 0, std::min(width, height));
  Gdiplus::GraphicsPath path;
  if (d == 0) {
    path.AddRectangle(Gdiplus::Rect(place.left, place.top, width, height));
  } else {
    // Four quarter arcs go clockwise from the top-left, each in a d × d box at its corner;
    // CloseFigure joins them with straight edges.
    path.AddArc(place.left, place.top, d, d, 180, 90);
    path.AddArc(place.left + width - d, place.top, d, d, 270, 90);
    path.AddArc(place.left + width - d, place.top + height - d, d, d, 0, 90);
    path.AddArc(place.left, place.top + height - d, d, d, 90, 90);
    path.CloseFigure();
  }
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  // PrepareForPictures left the half-pixel offset on this Graphics; resetting it puts the outline
  // on whole-pixel coordinates.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
  Gdiplus::SolidBrush brush{Gdiplus::Color(element.fillColor)};
  graphics.FillPath(&brush, &path);
  Gdiplus::Pen pen{Gdiplus::Color(element.outline)};
  graphics.DrawPath(&pen, &path);
  // Smoothing is reset so that later drawing on the same Graphics starts from the default.
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
}

void CSkinPainter::DrawTexts(Gdiplus::Graphics& graphics, const RECT& client) const {
  // Relative text positions are resolved in design units and only then scaled to the DPI.
  const int width = DesignLength(client.right - client.left, m_dpi);
  const int height = DesignLength(client.bottom - client.top, m_dpi);
  for (const SkinTextGroup& group : m_texts.Groups()) {
    for (const SkinTextItem& item : group.items) {
      DrawSkinText(graphics, item, ScaledTextLayout(PlaceText(item, width, height), m_dpi), m_dpi);
    }
  }
}

Gdiplus::RectF ScaledTextLayout(const SkinTextRect& layout, int dpi) {
  // At 144 DPI the scale is 1.5, so a layout {10, 20, 100, 16} becomes {15, 30, 150, 24}.
  const float scale = static_cast<float>(dpi) / kDesignDpi;
  return Gdiplus::RectF(layout.x * scale, layout.y * scale, layout.width * scale, layout.height * scale);
}

void DrawSkinText(Gdiplus::Graphics& graphics, const SkinTextItem& item, const Gdiplus::RectF& layout, int dpi) {
  // Items keep GBK strings; GDI+ takes wide strings.
  const std::wstring text = WideFromGbk(item.text);
  const std::wstring face = WideFromGbk(item.fontFace);
  Gdiplus::FontFamily family(face.c_str());
  // A face GDI+ cannot find falls back to the generic sans-serif family.
  const Gdiplus::FontFamily* chosen =
      family.GetLastStatus() == Gdiplus::Ok ? &family : Gdiplus::FontFamily::GenericSansSerif();
  Gdiplus::Font font(chosen, item.fontSize * static_cast<float>(dpi) / kPointsPerInch, item.style, Gdiplus::UnitPixel);
  Gdiplus::SolidBrush brush{Gdiplus::Color(item.color)};
  Gdiplus::StringFormat format;
  // The alignment values follow GDI+'s own numbering, so they are cast directly.
  format.SetAlignment(static_cast<Gdiplus::StringAlignment>(item.align));
  format.SetLineAlignment(static_cast<Gdiplus::StringAlignment>(item.lineAlign));
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  // Single-bit grid-fit draws aliased glyphs, with no antialiasing and no ClearType.
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSingleBitPerPixelGridFit);
  graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, layout, &format, &brush);
}
