#pragma once
// Virtual time for a simulated user-interface thread and its workers. One of them runs at a time:
// a pause hands over to whoever is due next and time jumps to that moment, so every run
// interleaves the same way and no real time passes. Each thread pauses on its own: two threads
// pausing 100 ms side by side take 100 ms of virtual time, not 200.
//
// The thread that creates the scheduler is the user-interface thread. Its timers and posted
// messages run inside RunFor and RunUntil; while that thread itself pauses it is busy, so its
// timers and messages wait while the workers go on.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time.h"
#include "platform/worker.h"

namespace platform::sim {

class Scheduler final : public Time, public Timers, public Workers {
 public:
  Scheduler();
  // Ends the workers still running: their next pause does not return (it unwinds the worker).
  ~Scheduler() override;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Time
  void Pause(std::uint32_t milliseconds) override;
  std::uint64_t NowMilliseconds() override;

  // Timers of the user-interface thread; each firing calls the timer handler there.
  void StartTimer(unsigned id, std::uint32_t milliseconds) override;
  void StopTimer(unsigned id) override;
  bool TimerRunning(unsigned id) const;
  void SetTimerHandler(std::function<void(unsigned id)> handler);

  // A worker that starts at the current time, once the running thread pauses or ends.
  bool Start(std::function<void()> work) override;
  int RunningWorkers() const;

  // A message for the user-interface thread, handled at the current time.
  void Post(std::function<void()> handler);

  // On the user-interface thread: handles its messages and timers and lets the workers run until
  // virtual time has moved on by that much.
  void RunFor(std::uint64_t milliseconds);
  // Runs until the condition holds (checked whenever control comes back to this thread) or
  // until `limit` more milliseconds have passed; whether the condition held.
  bool RunUntil(const std::function<bool()>& condition, std::uint64_t limit);

 private:
  static constexpr int kUserInterface = 0;

  struct Due {
    std::uint64_t at;
    std::uint64_t order;
    bool operator<(const Due& other) const { return at != other.at ? at < other.at : order < other.order; }
  };
  // What happens when a due moment comes: a worker goes on, a timer fires, a message is handled.
  struct Event {
    enum class Kind { kWorker, kTimer, kMessage };
    Kind kind;
    int worker = 0;
    unsigned timer = 0;
    std::function<void()> message;
  };
  struct Timer {
    std::uint32_t period;
    Due due;
  };

  void Schedule(std::uint64_t at, Event event, std::unique_lock<std::mutex>& lock);
  // On the user-interface thread: runs due events up to `until`; user-interface events only when
  // `userInterfaceFree` (not while that thread is itself pausing).
  void Dispatch(std::uint64_t until, bool userInterfaceFree, const std::function<bool()>& stop);
  void HandOver(int to, std::unique_lock<std::mutex>& lock);
  void WaitForTurn(int self, std::unique_lock<std::mutex>& lock);
  void RunWorker(int self, std::function<void()> work);

  mutable std::mutex mutex_;
  std::condition_variable turnChanged_;
  int turn_ = kUserInterface;
  std::uint64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<Due, Event> events_;
  std::map<unsigned, Timer> timers_;
  std::function<void(unsigned)> timerHandler_;
  int nextWorker_ = 1;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform::sim
