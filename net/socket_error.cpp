/*
 * Keeps the last socket error in one atomic shared by all threads, which these two functions read
 * and set.
 */
#include "net/socket_error.h"

std::atomic<int> g_nSocketLastError{0};

int SocketGetLastError() { return g_nSocketLastError; }

int SocketSetLastError(int code) {
  g_nSocketLastError = code;
  return code;
}
