// Narrow literals of the sources reach the program as GBK bytes, the code page of every text.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Charset, NarrowLiteralsAreGbk) {
  EXPECT_EQ(std::string("飞车Tavrix，极速体验"), "\xB7\xC9\xB3\xB5Tavrix\xA3\xAC\xBC\xAB\xCB\xD9\xCC\xE5\xD1\xE9");
  EXPECT_EQ(std::string("起跑加速"), "\xC6\xF0\xC5\xDC\xBC\xD3\xCB\xD9");
}

}  // namespace
