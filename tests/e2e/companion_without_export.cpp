// A companion library without the IsRun export.
extern "C" __declspec(dllexport) int __cdecl SomethingElse() { return 1; }
