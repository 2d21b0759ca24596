#pragma once
// The version of this build.

// Version 1.2.0.10011: the build number is what the updater and the version service compare.
constexpr int kBuildNumber = 10011;
constexpr const char* kBuildNumberText = "10011";
