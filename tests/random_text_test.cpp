// Random texts from the generator of the Windows C runtime, the same in both builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "codec/random_text.h"

namespace {

// MSVCRT's srand/rand, from its published constants: the test's own reference.
std::vector<unsigned> Draws(std::uint32_t seed, int count) {
  std::vector<unsigned> draws;
  for (int i = 0; i < count; ++i) {
    // Each draw advances the 32-bit state, wrapping on overflow, and keeps bits 16 to 30. With
    // seed 1: 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    seed = seed * 214013u + 2531011u;
    draws.push_back((seed >> 16) & 0x7FFF);
  }
  return draws;
}

// An empty text also passes, so the callers check the length separately.
bool IsUpperHex(const std::string& text) { return text.find_first_not_of("0123456789ABCDEF") == std::string::npos; }

// This pins the reference to known outputs before the other tests rely on it.
TEST(RandomText, ReferenceMatchesKnownMsvcrtOutputs) {
  EXPECT_EQ(Draws(1, 5), (std::vector<unsigned>{41, 18467, 6334, 26500, 19169}));
  EXPECT_EQ(Draws(0, 1), (std::vector<unsigned>{38}));
}

struct NumberCase {
  const char* name;
  int digits;
  bool hex;
  std::uint32_t now;
  std::uint32_t counterBefore;
  std::string expected;
};

// With the counter at 0 before the call, the seed is the time + 1; srand(1) draws 41 first,
// srand(0) 38.
const std::vector<NumberCase> kNumberCases = {
    {"one decimal digit", 1, false, 0, 0, "1"},
    {"two decimal digits", 2, false, 0, 0, "41"},
    {"three decimal digits, zero-padded", 3, false, 0, 0, "041"},
    {"four decimal digits", 4, false, 0, 0, "0041"},
    {"five decimal digits", 5, false, 0, 0, "00041"},
    {"zero digits give five", 0, false, 0, 0, "00041"},
    {"negative count gives five", -3, false, 0, 0, "00041"},
    {"six digits give five", 6, false, 0, 0, "00041"},
    {"one hex digit", 1, true, 0, 0, "9"},
    {"two hex digits", 2, true, 0, 0, "29"},
    {"four hex digits", 4, true, 0, 0, "0029"},
    {"zero hex digits give five", 0, true, 0, 0, "00029"},
    {"time + 1 wraps to 0", 4, false, 0xFFFFFFFFu, 0, "0038"},
    {"time times counter wraps to 0", 2, false, 0x7FFFFFFFu, 1, "38"},
    {"time times counter wraps to 1", 5, false, 0xAAAAAAAAu, 2, "00041"},
};

// With counter c before the call, the seed is (now + 1) * (c + 1) modulo 2^32. (0x7FFFFFFF + 1) *
// 2 wraps to 0, which draws 38, and 0xAAAAAAAB * 3 wraps to 1, which draws 41. Shorter texts keep
// the last digits: 41 gives "1", and in hex 0x29 gives "9".
TEST(RandomText, NumberTextFromTimeAndCounter) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.name);
    g_nRandomSeedCounter = c.counterBefore;
    EXPECT_EQ(RandomNumberText(c.digits, c.hex, c.now), c.expected);
    // Every call must raise the counter by exactly one.
    EXPECT_EQ(g_nRandomSeedCounter, c.counterBefore + 1);
  }
}

TEST(RandomText, CallsInOneSecondTakeTheNextCounter) {
  g_nRandomSeedCounter = 6;
  const std::uint32_t now = 1700000000;
  for (std::uint32_t counter = 7; counter <= 9; ++counter) {
    SCOPED_TRACE(counter);
    // The expected seed uses the counter the call will take, which is one past the current value.
    const unsigned value = Draws((now + 1) * counter, 1)[0];
    // Draws stay below 32768, so 100000 + value always has six digits, and dropping the first one
    // zero-pads to five: 41 gives "00041".
    EXPECT_EQ(RandomNumberText(5, false, now), std::to_string(100000 + value).substr(1));
  }
}

TEST(RandomText, FourHexDigitsStayWithin7FFF) {
  for (std::uint32_t now = 1700000000; now < 1700000500; ++now) {
    const std::string text = RandomNumberText(4, true, now);
    ASSERT_EQ(text.size(), 4u) << text;
    ASSERT_TRUE(IsUpperHex(text)) << text;
    // A draw fits in 15 bits, so four hex digits never go past 7FFF.
    ASSERT_LE(std::stoul(text, nullptr, 16), 0x7FFFu) << text;
  }
}

TEST(RandomText, NumberTextNowUsesTheClock) {
  g_nRandomSeedCounter = 41;
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::string text = RandomNumberText(5, false);
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  // The expected seed depends on the second the call read, which is only known when the second did
  // not change.
  if (before != after) GTEST_SKIP() << "the second changed during the call";
  // The counter was 41, so the call uses 42.
  EXPECT_EQ(text, std::to_string(100000 + Draws((before + 1) * 42, 1)[0]).substr(1));
}

TEST(RandomText, CounterCountsCallsFromSeveralThreads) {
  g_nRandomSeedCounter = 1;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 5000; ++i) RandomNumberText(4, true, 1700000000);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads of 5000 calls each, starting from 1, reach 20001 only if no increment is lost.
  EXPECT_EQ(g_nRandomSeedCounter, 20001u);
}

TEST(RandomText, HexTextFromTheTime) {
  // srand(1) draws 41 18467 6334 26500 19169 15724 11478 29358 26962 24464; modulo 16:
  EXPECT_EQ(RandomHexText(10, 1), "93E41C6E20");
  EXPECT_EQ(RandomHexText(3, 1), "93E");
  EXPECT_EQ(RandomHexText(1, 0), "6");  // srand(0) draws 38 first
  // A count of zero or less gives an empty text.
  EXPECT_EQ(RandomHexText(0, 1), "");
  EXPECT_EQ(RandomHexText(-1, 1), "");
}

TEST(RandomText, HexTextSameWithinASecond) {
  for (std::uint32_t now = 1700000000; now < 1700000100; ++now) {
    const std::string text = RandomHexText(32, now);
    ASSERT_EQ(text.size(), 32u);
    ASSERT_TRUE(IsUpperHex(text)) << text;
    ASSERT_EQ(RandomHexText(32, now), text);
    // The text depends only on the second, so it repeats within one second and changes in the
    // next.
    ASSERT_NE(RandomHexText(32, now + 1), text);
  }
}

TEST(RandomText, HexTextNowUsesTheClock) {
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::string first = RandomHexText(16);
  const std::string second = RandomHexText(16);
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  if (before != after) GTEST_SKIP() << "the second changed during the calls";
  // No counter is involved, so two calls in the same second must agree.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, RandomHexText(16, before));
}

}  // namespace
