#pragma once
// Recording a failure in g_nSocketLastError.
#include "net/sockets.h"

// Records `code` and gives -1.
inline int FailWithSocketError(int code) {
  g_nSocketLastError = code;
  return -1;
}

// Records the calling thread's platform socket error and gives -1.
inline int FailWithPlatformError() { return FailWithSocketError(platform::SocketPlatformError()); }
