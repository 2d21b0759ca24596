/*
 * Checks how the settings file is written on first run and when a switch is saved, inside a
 * temporary directory. SetUp points the global application path at that directory so Config.ini
 * lands there, and TearDown clears the path again. Expected contents are compared byte for byte,
 * CRLF line ends included.
 */
#include <gtest/gtest.h>

#include "base/app_path.h"
#include "base/config.h"
#include "tests/temp_dir.h"

namespace {

class ConfigTest : public testing::Test {
 protected:
  void SetUp() override { g_strAppPath = dir_.Prefix(); }
  void TearDown() override { g_strAppPath.clear(); }
  std::string ConfigFile() const { return dir_.File("Config.ini"); }

  TempDir dir_;
};

TEST_F(ConfigTest, FirstRunSwitchesEverythingOn) {
  WriteFirstRunDefaults();
  EXPECT_EQ(ReadBytes(ConfigFile()), "[GeneralCfg]\r\nVerySuperMode=1\r\nRunAdd=1\r\nAutoPrepare=1\r\n");
  for (const char* key : {"VerySuperMode", "RunAdd", "AutoPrepare"}) {
    EXPECT_EQ(ReadConfigInt("GeneralCfg", key, 0), 1u) << key;
  }
}

// A file that already exists is left untouched, so a key it lacks reads back as the caller's
// default of 0, not the first-run 1.
TEST_F(ConfigTest, ExistingFileIsNotCompleted) {
  const std::string userFile = "[GeneralCfg]\r\nGamePath=D:\\QQ飞车\\QQSpeed_Launch.exe\r\n";
  WriteBytes(ConfigFile(), userFile);
  WriteFirstRunDefaults();
  EXPECT_EQ(ReadBytes(ConfigFile()), userFile);
  EXPECT_EQ(ReadConfigInt("GeneralCfg", "RunAdd", 0), 0u);
  EXPECT_EQ(ReadConfigText("GeneralCfg", "GamePath"), "D:\\QQ飞车\\QQSpeed_Launch.exe");
}

// Saving false rewrites the existing RunAdd line as 0 in place. A section the file lacks is
// appended at the end with its key.
TEST_F(ConfigTest, SwitchesAreWrittenAsOneAndZero) {
  WriteFirstRunDefaults();
  WriteConfigSwitch("GeneralCfg", "RunAdd", false);
  WriteConfigSwitch(g_szDanceCfg, g_szDanceCheck, true);
  EXPECT_EQ(ReadBytes(ConfigFile()),
            "[GeneralCfg]\r\nVerySuperMode=1\r\nRunAdd=0\r\nAutoPrepare=1\r\n[DanceCfg]\r\nDanceCheck=1\r\n");
}

}  // namespace
