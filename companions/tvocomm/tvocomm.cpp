// tvocomm.dll: tells the tool whether it may run under the given instance name.
#include <cstring>

#include "companions/tvocomm/tvocomm.h"

extern "C" __declspec(dllexport) unsigned char __cdecl IsRun(const char* instanceName) {
  return instanceName != nullptr && std::strcmp(instanceName, kInstanceName) == 0 ? 1 : 0;
}
