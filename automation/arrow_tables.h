#pragma once
// The dance's arrow tables: per size class the arrow patterns in priority order, each parsed once
// at start-up into a colour pattern at the dance's similarity.
#include <array>
#include <vector>

#include "automation/pattern_search.h"

struct ArrowEntry {
  int code;  // 1 up, 2 down, 3 left, 4 right
  ColorPattern pattern;
};

using ArrowTable = std::vector<ArrowEntry>;

struct ArrowTables {
  std::array<ArrowTable, 5> bySizeClass;  // index: size class - 1
  const ArrowTable& ForSizeClass(int sizeClass) const { return bySizeClass[static_cast<std::size_t>(sizeClass - 1)]; }
};

// The five tables, filled in the order class 5, 4, 3, 2, 1.
ArrowTables MakeArrowTables();
