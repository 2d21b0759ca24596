#pragma once
// Random digit texts for request salts and cache-defeating query values. Every call seeds the
// generator of the Windows C runtime (MSVCRT rand) afresh, so a given time and counter give the
// same text in every build. Each call draws from its own generator state: concurrent calls never
// disturb each other's draws. The forms taking the time in seconds serve tests.
#include <atomic>
#include <cstdint>
#include <string>

// Counts RandomNumberText calls so that calls within one second differ; 1 at start.
extern std::atomic<std::uint32_t> g_nRandomSeedCounter;

// `digits` decimal or upper-case hex digits (1 to 4; any other count gives 5), zero-padded:
// the first draw after seeding with (time + 1) * counter (32-bit), modulo 10 or 16 to that power.
std::string RandomNumberText(int digits, bool hex);
std::string RandomNumberText(int digits, bool hex, std::uint32_t nowSeconds);

// `length` characters of "0123456789ABCDEF", seeded with the time: the same text within a second.
std::string RandomHexText(int length);
std::string RandomHexText(int length, std::uint32_t nowSeconds);
