// Text groups of a skin and relative text placement.
#include "ui/skin/skin_text.h"

#include <gtest/gtest.h>

namespace {

// Builds an item at (x, y), 300 wide and 30 high.
SkinTextItem At(const char* text, float x, float y) {
  SkinTextItem item;
  item.text = text;
  item.layout = {x, y, 300, 30};
  return item;
}

// Items are grouped by position. "second" lands at (10, 5), takes the place of "first" and keeps
// its group first, while (10, 6) opens a second group that records y = 6.
TEST(SkinText, SamePositionReplacesNewPositionAppends) {
  SkinTextGroups groups;
  groups.Add(At("first", 10, 5));
  groups.Add(At("other", 10, 6));
  groups.Add(At("second", 10, 5));
  ASSERT_EQ(groups.Groups().size(), 2u);
  ASSERT_EQ(groups.Groups()[0].items.size(), 1u);
  EXPECT_EQ(groups.Groups()[0].items[0].text, "second");
  EXPECT_EQ(groups.Groups()[1].items[0].text, "other");
  EXPECT_EQ(groups.Groups()[1].y, 6.0f);
}

TEST(SkinText, RelativePlacementCountsFromTheFarEdges) {
  struct Case {
    SkinTextRect layout;
    bool relative;
    SkinTextRect placed;
  };
  // For example, in a 200 x 100 area the relative x = -50 gives 150 and y = -20 gives 80. A
  // relative width of 0 and height of -1 become 200 and 100. Items that are not relative are
  // returned unchanged.
  const Case cases[] = {
      {{-50, -20, 40, 16}, true, {150, 80, 40, 16}},
      {{10, 4, 0, -1}, true, {10, 4, 200, 100}},
      {{-50, 4, 40, 16}, false, {-50, 4, 40, 16}},
      {{0, 0, 0, 0}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SkinTextItem item;
    item.layout = c.layout;
    item.relative = c.relative;
    EXPECT_EQ(PlaceText(item, 200, 100), c.placed);
  }
}

}  // namespace
