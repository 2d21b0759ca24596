#pragma once
// The version of this build.

// Version 1.2.0.10011: the build number is what the updater reads from ver.ini.
constexpr const char* kBuildNumberText = "10011";
