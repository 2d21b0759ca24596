#pragma once
// Non-zero while the program, not the user, drives the up-arrow key: the keyboard hook then
// holds the user's up-arrow events back from the game and lets the program's through.
// 1 at process start. Written by the start boost, read by the keyboard hook.
#include <atomic>

extern std::atomic<int> g_bKBOperate;
