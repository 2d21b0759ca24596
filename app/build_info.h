#pragma once
// The version of this build.

// Version 1.2.0.10011: the build number is what the updater reads from ver.ini.
constexpr const char* kBuildNumberText = "10011";
// The whole version, as the project names it.
constexpr const char* kVersionText = TAVRIX_VERSION;
