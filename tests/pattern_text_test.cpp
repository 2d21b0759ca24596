// The text form of colour patterns: offset lists, colour numbers, tolerance.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "automation/pattern_text.h"

namespace {

TEST(ParsePatternNumbers, Texts) {
  struct Case {
    std::string text;
    std::vector<int> numbers;
  };
  const std::vector<int> threePoints = {-15, 1, 0xFFC307, -8, -7, 0xF3C41C, -8, 8, 0xFAD320};
  // Fields are split at '|' and ',', with tabs, spaces and newlines skipped. Every third field is
  // hex, and the others are signed decimal. Each field is read as far as its digits go. An empty
  // field is 0, except after the final separator, where it adds nothing. Decimals saturate at the
  // int limits, while hex keeps its low 32 bits, so nine F's give -1.
  const Case cases[] = {
      {"-15|1|FFC307,-8|-7|F3C41C,-8|8|FAD320", threePoints},
      {"-15|1|FFC307,\t\t\t-8|-7|F3C41C,\t\t-8|8|FAD320", threePoints},
      {"-15|1|FFC307,\n\t-8|-7|F3C41C, -8|8|FAD320", threePoints},
      {"0|1|-FFFFFF", {0, 1, -0xFFFFFF}},
      {"1|2|#ffc307", {1, 2, 0xFFC307}},
      {"1|2|# \t#0xA0", {1, 2, 0xA0}},
      {"1|2|3,", {1, 2, 3}},
      {"1|2|", {1, 2}},
      {"5", {5}},
      {"7|", {7}},
      {",", {0}},
      {"||", {0, 0}},
      {"+4|  -6|FF", {4, -6, 0xFF}},
      {"12abc|3x|G", {12, 3, 0}},
      {"99999999999|-99999999999|FFFFFFFFF", {INT_MAX, INT_MIN, -1}},
      {"1|2|80000000", {1, 2, INT_MIN}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParsePatternNumbers(c.text), c.numbers);
  }
}

TEST(ParsePatternColor, ReadsOneHexNumberAfterHashesTabsAndSpaces) {
  EXPECT_EQ(ParsePatternColor("FFFFC7"), 0xFFFFC7);
  EXPECT_EQ(ParsePatternColor("#\t 2a89f4"), 0x2A89F4);
  EXPECT_EQ(ParsePatternColor("-FFFFFF"), -0xFFFFFF);
  // With no hex digit at all the result is 0.
  EXPECT_EQ(ParsePatternColor("xyz"), 0);
}

TEST(ToleranceFromSimilarity, TruncatesTheDoubleOfTheSingle) {
  struct Case {
    float similarity;
    int tolerance;
  };
  // Roughly 100 × (1 − s) truncated, with the single widened to double first. 0.3f is 0.30000001…
  // as a double, which gives 69.9999… and so 69. Results are clamped to -1 and 765.
  const Case cases[] = {{0.3f, 69}, {0.6f, 39}, {0.0f, 100}, {1.0f, 0}, {0.5f, 50}, {1.5f, -1}, {-9.0f, 765}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.similarity);
    EXPECT_EQ(ToleranceFromSimilarity(c.similarity), c.tolerance);
  }
}

}  // namespace
