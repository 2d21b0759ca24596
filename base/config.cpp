/*
 * Reads and writes the tool's settings as single keys of Config.ini in the executable's directory,
 * building the path anew through AppFilePath on each call. The switch writer and the first-run
 * defaults both go through the text writer.
 */
#include "base/config.h"

#include "base/app_path.h"
#include "platform/files.h"
#include "platform/profile_file.h"

const char g_szDanceCfg[] = "DanceCfg";
const char g_szDanceCheck[] = "DanceCheck";
const char g_szDanceKeyValue[] = "DanceKeyValue";
const char g_szDanceKeyMode[] = "DanceKeyMode";
const char g_szRoomNameCfg[] = "RoomNameCfg";
const char g_szRoomNameCheck[] = "RoomNameCheck";

std::string ReadConfigText(const char* section, const char* key) {
  // The empty default is what a missing section or key reads as.
  return platform::ReadProfileText(section, key, "", AppFilePath("Config.ini"));
}

unsigned ReadConfigInt(const char* section, const char* key, int defaultValue) {
  return platform::ReadProfileInt(section, key, defaultValue, AppFilePath("Config.ini"));
}

void WriteConfigText(const char* section, const char* key, const std::string& value) {
  platform::WriteProfileText(section, key, value, AppFilePath("Config.ini"));
}

void WriteConfigSwitch(const char* section, const char* key, bool on) { WriteConfigText(section, key, on ? "1" : "0"); }

void WriteFirstRunDefaults() {
  // Checked before any write, since the first write itself creates the file.
  if (platform::FileExists(AppFilePath("Config.ini"))) return;
  WriteConfigText("GeneralCfg", "VerySuperMode", "1");
  WriteConfigText("GeneralCfg", "RunAdd", "1");
  WriteConfigText("GeneralCfg", "AutoPrepare", "1");
}
