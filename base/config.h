#pragma once
// Config.ini, the user's settings beside the executable. Every access reads or writes one key
// in the file itself: there is no cache, so a value written anywhere is seen by the next reader.
#include <string>

// Section and key names shared by the dance and room-rename code.
extern const char g_szDanceCfg[];
extern const char g_szDanceCheck[];
extern const char g_szDanceKeyValue[];
extern const char g_szDanceKeyMode[];
extern const char g_szRoomNameCfg[];
extern const char g_szRoomNameCheck[];

std::string ReadConfigText(const char* section, const char* key);
unsigned ReadConfigInt(const char* section, const char* key, int defaultValue);
void WriteConfigText(const char* section, const char* key, const std::string& value);

// Writes "1" or "0".
void WriteConfigSwitch(const char* section, const char* key, bool on);

// On a fresh installation (no Config.ini) switches speed mode, start boost and automatic
// ready on, which creates the file. An existing file is never completed.
void WriteFirstRunDefaults();
