/*
 * The flag is atomic, so the boost's writes and the hook's reads never race.
 */
#include "automation/kb_operate.h"

std::atomic<int> g_bKBOperate{1};
