// The percentage every progress receiver shows: none for an unknown size, whole numbers without
// overflow up to the largest 32-bit sizes.
#include <gtest/gtest.h>

#include <optional>

#include "net/progress_percent.h"

namespace {

struct PercentCase {
  std::uint32_t total;
  std::uint32_t done;
  std::optional<int> percent;
};

TEST(ProgressPercent, WholePercentOfAnySize) {
  const PercentCase cases[] = {
      {0, 0, std::nullopt},
      {0, 5000, std::nullopt},
      {10000000, 5000000, 50},
      {100000000, 99000000, 99},
      {1, 0, 0},
      {3, 2, 66},
      {4294967295u, 4294967294u, 99},
      {4294967295u, 4294967295u, 100},
      {4000000000u, 2000000000u, 50},
      {4294967295u, 42949673u, 1},
  };
  for (const PercentCase& c : cases) {
    DownloadProgress progress{kProgressData, c.total, c.done, "", 0, 0, 0};
    EXPECT_EQ(ProgressPercent(progress), c.percent) << c.done << " of " << c.total;
  }
}

TEST(ProgressPercent, ShownWithAPercentSign) {
  EXPECT_EQ(PercentText(0), "0%");
  EXPECT_EQ(PercentText(50), "50%");
  EXPECT_EQ(PercentText(100), "100%");
}

}  // namespace
