#pragma once
// Worker threads that nobody waits for: started, they run to their end on their own.
#include <functional>

namespace platform {

class Workers {
 public:
  virtual ~Workers() = default;
  // Runs the work on a new thread at normal priority; no handle of it stays open. False when no
  // thread could be started (the work then never runs).
  virtual bool Start(std::function<void()> work) = 0;
};

// Threads of the system.
Workers& SystemWorkers();

#if defined(_WIN32)
// Threads of the system that keep the module holding this code (a library, when it is linked into
// one) loaded until they end: its host may unload the library while one of them still runs.
Workers& LibraryWorkers();
#endif

}  // namespace platform
