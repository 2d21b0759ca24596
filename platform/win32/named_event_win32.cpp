#include <windows.h>

#include "platform/named_event.h"

namespace platform {

void* CreateNamedEvent(const char* name, bool manualReset, bool initiallySignalled) {
  return CreateEventA(nullptr, manualReset, initiallySignalled, name);
}

}  // namespace platform
