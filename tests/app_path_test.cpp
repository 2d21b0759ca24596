/*
 * Checks that AppDirectoryOf cuts after the last real backslash, even when a GBK trail byte equals
 * one. Also checks that AppFilePath appends a name to g_strAppPath.
 */
#include <gtest/gtest.h>

#include "base/app_path.h"

namespace {

TEST(AppPath, DirectoryOfTheExecutable) {
  struct Case {
    const char* exePath;
    const char* directory;
  };
  const Case cases[] = {
      {"C:\\Games\\Tool\\tool.exe", "C:\\Games\\Tool\\"},
      {"C:\\tool.exe", "C:\\"},
      {"D:\\飞车\\工具\\Tavrix.exe", "D:\\飞车\\工具\\"},
      // 0x89 0x5C is one GBK character whose second byte has the value of a backslash.
      {"C:\\Games\\t\x89\x5C.exe", "C:\\Games\\"},
      {"C:\\Games\\\x89\x5C\\tool.exe", "C:\\Games\\\x89\x5C\\"},
      {"\\\\server\\share\\tool.exe", "\\\\server\\share\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exePath);
    EXPECT_EQ(AppDirectoryOf(c.exePath), c.directory);
  }
}

TEST(AppPath, FilesAreNamedInTheDirectory) {
  g_strAppPath = "C:\\Games\\Tool\\";
  EXPECT_EQ(AppFilePath("Config.ini"), "C:\\Games\\Tool\\Config.ini");
  // Cleared so later tests in the same process do not inherit this directory.
  g_strAppPath.clear();
}

}  // namespace
