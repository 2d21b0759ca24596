// The initial P-array and S-boxes are the fractional hexadecimal digits of pi, checked here
// against pi computed by Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239), in fixed point.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codec/blowfish_tables.h"

namespace {

// Limb 0 is the integer part, then 32-bit fraction limbs, most significant first.
using Fixed = std::vector<std::uint32_t>;

void DivideBy(Fixed& x, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (std::uint32_t& limb : x) {
    const std::uint64_t value = rest << 32 | limb;
    limb = static_cast<std::uint32_t>(value / d);
    rest = value % d;
  }
}

void MultiplyBy(Fixed& x, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (auto limb = x.rbegin(); limb != x.rend(); ++limb) {
    const std::uint64_t value = std::uint64_t{*limb} * m + carry;
    *limb = static_cast<std::uint32_t>(value);
    carry = value >> 32;
  }
}

// x += y, or x -= y when `subtract`, modulo the integer limb's range.
void Accumulate(Fixed& x, const Fixed& y, bool subtract) {
  std::uint64_t carry = subtract ? 1 : 0;  // x - y is x + ~y + 1
  for (std::size_t i = x.size(); i-- > 0;) {
    const std::uint64_t value = std::uint64_t{x[i]} + (subtract ? ~y[i] : y[i]) + carry;
    x[i] = static_cast<std::uint32_t>(value);
    carry = value >> 32;
  }
}

bool IsZero(const Fixed& x) {
  for (std::uint32_t limb : x) {
    if (limb != 0) return false;
  }
  return true;
}

Fixed ArctanInverse(std::uint32_t x, std::size_t limbs) {
  Fixed term(limbs, 0);
  term[0] = 1;
  DivideBy(term, x);
  Fixed sum = term;
  bool subtract = true;
  for (std::uint32_t n = 3; !IsZero(term); n += 2, subtract = !subtract) {
    DivideBy(term, x * x);
    Fixed part = term;
    DivideBy(part, n);
    Accumulate(sum, part, subtract);
  }
  return sum;
}

TEST(BlowfishTables, AreTheHexDigitsOfPi) {
  const std::size_t words = 18 + 4 * 256;
  const std::size_t limbs = 1 + words + 2;  // two guard limbs absorb the rounding of each step
  Fixed pi = ArctanInverse(5, limbs);
  MultiplyBy(pi, 4);
  Accumulate(pi, ArctanInverse(239, limbs), true);
  MultiplyBy(pi, 4);
  ASSERT_EQ(pi[0], 3u);

  for (std::size_t i = 0; i < 18; ++i) {
    SCOPED_TRACE(testing::Message() << "P[" << i << "]");
    EXPECT_EQ(kBlowfishInitialP[i], pi[1 + i]);
  }
  for (std::size_t box = 0; box < 4; ++box) {
    for (std::size_t i = 0; i < 256; ++i) {
      SCOPED_TRACE(testing::Message() << "S" << box << "[" << i << "]");
      EXPECT_EQ(kBlowfishInitialS[box][i], pi[1 + 18 + 256 * box + i]);
    }
  }
}

}  // namespace
