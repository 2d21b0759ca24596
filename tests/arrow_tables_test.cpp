// The dance's arrow tables as parsed at start-up: counts, order of arrows and entries read back
// against the arrow lists of the dance screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/arrow_tables.h"
#include "automation/pattern_text.h"

namespace {

// Arrow codes as the tables store them in entry.code.
constexpr int U = 1;
constexpr int D = 2;
constexpr int L = 3;
constexpr int R = 4;

// Concatenates `times` copies: Repeat({U, D, L, R}, 3) gives 12 codes.
std::vector<int> Repeat(const std::vector<int>& codes, int times) {
  std::vector<int> all;
  for (int k = 0; k < times; ++k) all.insert(all.end(), codes.begin(), codes.end());
  return all;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const std::vector<int>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<int> CodesOf(const ArrowTable& table) {
  std::vector<int> codes;
  for (const ArrowEntry& entry : table) codes.push_back(entry.code);
  return codes;
}

TEST(ArrowTables, CountAndOrderOfArrowsPerSizeClass) {
  const std::vector<int> udlr{U, D, L, R};
  // Class 1 has 12 + 3 + 4 = 19 arrows, class 3 has 4 + 3 + 4 = 11, class 4 has 12 + 16 = 28, and
  // classes 2 and 5 have 20 each.
  const std::vector<std::vector<int>> expected = {
      Join({Repeat(udlr, 3), {U, D, L}, udlr}),
      Repeat(udlr, 5),
      Join({udlr, {U, L, R}, udlr}),
      Join({Repeat(udlr, 3), Repeat({U, U, D, D, L, L, R, R}, 2)}),
      Repeat(udlr, 5),
  };
  // Kept apart from expected, so a wrong count is reported on its own even when the code lists
  // also differ.
  const std::size_t counts[] = {19, 20, 11, 28, 20};
  const ArrowTables tables = MakeArrowTables();
  // Size classes run from 1 to 5, while the arrays are indexed from 0, hence the - 1.
  for (int sizeClass = 1; sizeClass <= 5; ++sizeClass) {
    SCOPED_TRACE(sizeClass);
    const ArrowTable& table = tables.ForSizeClass(sizeClass);
    EXPECT_EQ(table.size(), counts[sizeClass - 1]);
    EXPECT_EQ(CodesOf(table), expected[static_cast<std::size_t>(sizeClass - 1)]);
  }
}

struct Entry {
  int sizeClass;
  int number;  // counted from 1
  int code;
  const char* anchor;
  // Comma-separated dx|dy|color triples, as ParsePatternNumbers reads them.
  const char* offsets;
};

// Compares field by field so a failure names the point and field; the ASSERT on sizes keeps the
// loop from indexing past the shorter list.
void ExpectPatternEqual(const ColorPattern& actual, const ColorPattern& expected) {
  EXPECT_EQ(actual.anchor, expected.anchor);
  EXPECT_EQ(actual.tolerance, expected.tolerance);
  ASSERT_EQ(actual.points.size(), expected.points.size());
  for (std::size_t k = 0; k < actual.points.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(actual.points[k].dx, expected.points[k].dx);
    EXPECT_EQ(actual.points[k].dy, expected.points[k].dy);
    EXPECT_EQ(actual.points[k].color, expected.points[k].color);
    EXPECT_EQ(actual.points[k].exclude, expected.points[k].exclude);
  }
}

// Samples entries beyond the first arrow of each direction in every class; class 1 entry 19, its
// last, is R.
TEST(ArrowTables, EntriesPastTheFirstOfEachDirection) {
  const Entry entries[] = {
      {1, 5, U, "FFFFD6", "0|29|FFC710,-18|14|F7CF10,21|14|F7CF10"},
      {1, 14, D, "FFCA10", "0|15|FFFB21,3|25|FFFF6B,11|21|FFDB5A,21|14|EFC619,-9|21|FFE76B,-19|14|EFC610"},
      {1, 18, L, "F8D048", "-11|11|FFF797,2|10|FFF941,29|10|F5A810,-1|18|FCCF48"},
      {1, 19, R, "FAD351", "0|8|FFFF65,0|16|FDDE63,-29|8|FBB00E,11|9|FEEBB1"},
      {2, 13, U, "FFFF7B", "-9|4|FFD24A,-15|10|EFBE10,1|7|FFFF31,1|24|FFCA10,9|3|F7D24A,17|10|EFC210"},
      {2, 16, R, "FFFFC5", "-19|1|F7BA08,-31|0|F79A08,-11|10|FFD229,-9|-10|F7CA3A"},
      {2, 19, L, "FFFFA2", "11|2|FFEC22,31|2|F1950D,6|9|F9CC51,6|-6|FEDC61"},
      {3, 6, L, "FFFFC6", "27|-1|FFB208,12|-12|F7CF18,12|10|F7CB10"},
      {3, 9, D, "FFFFBF", "0|-20|FFCC10,-14|-9|F5CC13,15|-9|F0C612"},
      {3, 11, R, "FFFFC6", "-29|0|F79E08,-13|9|F7CB10,-13|-12|F7CB10"},
      {4, 14, U, "FFFFC5", "0|20|FFBA08,-10|9|FFD219,12|9|F7CE19"},
      {4, 15, D, "FFFF9C", "7|-1|F7D25A,12|-6|F7D221,1|-7|FFF308,0|-19|F7B210,-6|-2|FFDB63,-12|-8|EFBE19"},
      {4, 25, L, "F8D04A", "-7|6|FFF1B7,1|6|FFFD41,17|6|FEAE09,1|13|FBD448"},
      {4, 27, R, "F5CA38", "6|8|FFFFAC,0|15|FBD239,-2|7|FFF61E,-16|7|FEAC09"},
      {5, 13, U, "FFFFBD", "-9|8|F7D219,9|8|F7CE19,0|17|FFAA08"},
      {5, 18, D, "FFFFD7", "0|-12|FFE90C,-8|-8|F9CF17,9|-7|F9D92B"},
      {5, 15, L, "FFFFB5", "16|0|FFC208,7|-8|EFC221,8|8|FFD219"},
      {5, 20, R, "FFFFC7", "-15|1|FFC307,-8|-7|F3C41C,-8|8|FAD320"},
  };
  const ArrowTables tables = MakeArrowTables();
  for (const Entry& e : entries) {
    SCOPED_TRACE(testing::Message() << "class " << e.sizeClass << " entry " << e.number);
    // number is 1-based; at() throws on a number past the table instead of reading beyond it.
    const ArrowEntry& actual = tables.ForSizeClass(e.sizeClass).at(static_cast<std::size_t>(e.number - 1));
    EXPECT_EQ(actual.code, e.code);
    // The expected pattern comes from the same text parsers and tolerance value, so this checks
    // the start-up tables against the strings listed here.
    ExpectPatternEqual(actual.pattern, MakeColorPattern(ParsePatternColor(e.anchor), ParsePatternNumbers(e.offsets),
                                                        /*similarity 0.3*/ 69));
  }
}

}  // namespace
