// A companion library that refuses every instance name.
extern "C" __declspec(dllexport) unsigned char __cdecl IsRun(const char*) { return 0; }
