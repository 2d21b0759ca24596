#pragma once
// The tool's entry in the player's list of installed programs, which the installer writes under
// HKEY_CURRENT_USER: after an update it names the new version.
#include <string>

// The installer's key (its UNINSTALL_KEY), under HKEY_CURRENT_USER.
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrix";

// Sets the entry's DisplayVersion when the key exists and its InstallLocation, where it has one,
// is the tool's folder (a copy of the tool elsewhere is not the installed one). Never creates the
// key; true when the version was written.
bool SetUninstallDisplayVersion(const std::string& key, const std::string& toolFolder, const std::string& version);
