// A library whose worker waits for the test's signal, so that the worker test can unload the
// library while the worker still runs in it.
#include <windows.h>

#include "platform/worker.h"

extern "C" __declspec(dllexport) BOOL StartWaitingWorker(HANDLE go, HANDLE done) {
  return platform::LibraryWorkers().Start([go, done] {
    WaitForSingleObject(go, INFINITE);
    SetEvent(done);
  });
}
