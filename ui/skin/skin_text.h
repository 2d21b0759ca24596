#pragma once
// Texts of a skin: items copied by value, grouped by the position they are drawn at.
#include <cstdint>
#include <string>
#include <vector>

// Text alignment along a line or across lines, as GDI+ numbers it.
enum SkinTextAlign : int { kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2 };

// GDI+ font style flags.
enum SkinFontStyle : int { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

struct SkinTextRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const SkinTextRect&) const = default;
};

struct SkinTextItem {
  std::string text;  // GBK
  std::string fontFace = "宋体";
  float fontSize = 9.0f;             // points
  std::uint32_t color = 0xFF000000;  // ARGB
  int style = kFontRegular;
  int align = kAlignNear;
  int lineAlign = kAlignNear;
  SkinTextRect layout;
  // Negative x or y count back from the right or bottom edge; a width or height of 0 or less is
  // the window's full width or height.
  bool relative = false;
};

// Where an item is drawn in a window of the given client size.
SkinTextRect PlaceText(const SkinTextItem& item, int windowWidth, int windowHeight);

struct SkinTextGroup {
  float x = 0;
  float y = 0;
  std::vector<SkinTextItem> items;
};

class SkinTextGroups {
 public:
  // A text at a position that already has a group replaces that group's items; a new position
  // adds a group after the others.
  void Add(const SkinTextItem& item);
  const std::vector<SkinTextGroup>& Groups() const { return m_groups; }

 private:
  std::vector<SkinTextGroup> m_groups;
};
