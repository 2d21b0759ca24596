/*
 * Resolves an item's relative layout against a window size. It keeps text groups keyed by their
 * exact layout position, each group holding only the item most recently added there.
 */
#include "ui/skin/skin_text.h"

#include <algorithm>

SkinTextRect PlaceText(const SkinTextItem& item, int windowWidth, int windowHeight) {
  SkinTextRect place = item.layout;
  if (!item.relative) return place;
  // An x of -10 in a window 200 wide gives x = 190.
  if (place.x < 0) place.x += static_cast<float>(windowWidth);
  if (place.y < 0) place.y += static_cast<float>(windowHeight);
  if (place.width <= 0) place.width = static_cast<float>(windowWidth);
  if (place.height <= 0) place.height = static_cast<float>(windowHeight);
  return place;
}

void SkinTextGroups::Add(const SkinTextItem& item) {
  const float x = item.layout.x;
  const float y = item.layout.y;
  const auto group =
      std::find_if(m_groups.begin(), m_groups.end(), [&](const SkinTextGroup& g) { return g.x == x && g.y == y; });
  if (group == m_groups.end()) {
    m_groups.push_back({x, y, {item}});
  } else {
    // The earlier items at this position are replaced, not added to.
    group->items = {item};
  }
}
