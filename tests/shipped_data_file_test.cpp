// The data file shipped beside the tool names our news page and the partner's video page.
#include <gtest/gtest.h>

#include <string>

#include "base/data_file.h"
#include "base/site.h"

namespace {

TEST(ShippedDataFile, NamesTheNewsAndVideoPages) {
  const std::string path = TAVRIX_SHIPPED_DATA_FILE;
  const std::string fallback = "not in the file";
  EXPECT_EQ(GetEncryptedProfileString(kDataFileSection, kNewsPageEntry, fallback, kDataFileKey, path),
            std::string(kSiteUrl) + "/Information/NewList.shtml");
  EXPECT_EQ(GetEncryptedProfileString(kDataFileSection, kVideoPageEntry, fallback, kDataFileKey, path),
            "http://www.tavrix.example/tvo/index.shtml");
}

}  // namespace
