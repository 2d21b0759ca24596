/*
 * Runs the user-interface thread and worker threads one at a time over a queue of events ordered
 * by virtual due time, then by the order they were queued. Control passes through turn_. A pausing
 * worker queues its own wake-up and hands the turn to the user-interface thread. That thread's
 * Dispatch takes the next due event, moves now_ up to it, and then hands the turn to that worker
 * and waits, fires a timer or runs a posted message. Shared state sits behind mutex_, which is
 * released around timer handlers, messages, stop conditions and worker bodies. The destructor sets
 * stopping_ and wakes each queued worker so that its pause throws and it unwinds.
 */
#include "platform/sim/scheduler.h"

#include <utility>

namespace platform::sim {
namespace {

// The participant the calling thread is: 0 for the user-interface thread, a worker's number.
thread_local int t_participant = 0;

// Thrown out of a worker's pause when the scheduler ends, so that the worker unwinds.
struct SchedulerStopped {};

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  // Each queued worker event is woken in turn: a worker not yet started skips its work, and a
  // paused one throws out of Pause; either then hands the turn back. Iteration restarts from begin
  // because erase invalidated the iterator, and timer and message events are passed over.
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->second.kind != Event::Kind::kWorker) {
      ++it;
      continue;
    }
    const int worker = it->second.worker;
    events_.erase(it);
    HandOver(worker, lock);
    WaitForTurn(kUserInterface, lock);
    it = events_.begin();
  }
  lock.unlock();
  // Threads are joined only after unlocking, since each finishing RunWorker needs mutex_ to
  // decrement running_ and hand the turn back.
  for (std::thread& thread : threads_) thread.join();
}

void Scheduler::Pause(std::uint32_t milliseconds) {
  const int self = t_participant;
  // Example: at now_ 50, Pause(100) lets workers due up to 150 run, then leaves now_ at 150.
  if (self == kUserInterface) {
    std::uint64_t until;
    {
      std::lock_guard lock(mutex_);
      until = now_ + milliseconds;
    }
    Dispatch(until, false, nullptr);
    return;
  }
  std::unique_lock lock(mutex_);
  // The worker queues its own wake-up, gives the turn to the user-interface thread's Dispatch and
  // blocks until that event is dispatched back to it.
  Schedule(now_ + milliseconds, {Event::Kind::kWorker, self, 0, nullptr}, lock);
  HandOver(kUserInterface, lock);
  WaitForTurn(self, lock);
  // Only the destructor sets this, and it woke this worker to unwind rather than to go on.
  if (stopping_) throw SchedulerStopped{};
}

std::uint64_t Scheduler::NowMilliseconds() {
  std::lock_guard lock(mutex_);
  return now_;
}

void Scheduler::StartTimer(unsigned id, std::uint32_t milliseconds) {
  std::unique_lock lock(mutex_);
  // Restarting a running timer drops its pending firing first.
  if (const auto it = timers_.find(id); it != timers_.end()) events_.erase(it->second.due);
  // This key must equal the one Schedule is about to insert (Schedule uses nextOrder_ before
  // incrementing it), so StopTimer and a restart can erase exactly this event.
  const Due due{now_ + milliseconds, nextOrder_};
  Schedule(due.at, {Event::Kind::kTimer, 0, id, nullptr}, lock);
  timers_[id] = {milliseconds, due};
}

void Scheduler::StopTimer(unsigned id) {
  std::lock_guard lock(mutex_);
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  events_.erase(it->second.due);
  timers_.erase(it);
}

bool Scheduler::TimerRunning(unsigned id) const {
  std::lock_guard lock(mutex_);
  return timers_.count(id) != 0;
}

void Scheduler::SetTimerHandler(std::function<void(unsigned)> handler) {
  std::lock_guard lock(mutex_);
  timerHandler_ = std::move(handler);
}

bool Scheduler::Start(std::function<void()> work) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  // Worker numbers start at 1, so they do not clash with kUserInterface.
  const int self = nextWorker_++;
  ++running_;
  // The thread blocks in RunWorker until Dispatch reaches this event.
  Schedule(now_, {Event::Kind::kWorker, self, 0, nullptr}, lock);
  threads_.emplace_back([this, self, work = std::move(work)]() mutable { RunWorker(self, std::move(work)); });
  return true;
}

int Scheduler::RunningWorkers() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void Scheduler::Post(std::function<void()> handler) {
  std::unique_lock lock(mutex_);
  Schedule(now_, {Event::Kind::kMessage, 0, 0, std::move(handler)}, lock);
}

void Scheduler::RunFor(std::uint64_t milliseconds) { Dispatch(NowMilliseconds() + milliseconds, true, nullptr); }

bool Scheduler::RunUntil(const std::function<bool()>& condition, std::uint64_t limit) {
  Dispatch(NowMilliseconds() + limit, true, condition);
  // Evaluated again after Dispatch, so a run that reached the limit still reports true if the
  // condition holds at that point.
  return condition();
}

void Scheduler::Schedule(std::uint64_t at, Event event, std::unique_lock<std::mutex>&) {
  // The order number breaks ties, so events due at the same moment run in the order they were
  // queued.
  events_.emplace(Due{at, nextOrder_++}, std::move(event));
}

void Scheduler::Dispatch(std::uint64_t until, bool userInterfaceFree, const std::function<bool()>& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop) {
      // Checked without the lock, because the condition may call back into the scheduler, whose
      // methods lock the non-recursive mutex_.
      lock.unlock();
      const bool done = stop();
      lock.lock();
      if (done) return;
    }
    auto it = events_.begin();
    while (it != events_.end() && !userInterfaceFree && it->second.kind != Event::Kind::kWorker) ++it;
    if (it == events_.end() || it->first.at > until) {
      // Time does not go backwards: it moves to `until` only if that is later.
      if (until > now_) now_ = until;
      return;
    }
    // A message or timer held back during a pause can be due before now_; now_ then stays where it
    // is.
    if (it->first.at > now_) now_ = it->first.at;
    Event event = std::move(it->second);
    events_.erase(it);
    switch (event.kind) {
      case Event::Kind::kWorker:
        HandOver(event.worker, lock);
        // The worker runs until it pauses or ends, and both of those hand the turn back.
        WaitForTurn(kUserInterface, lock);
        break;
      case Event::Kind::kTimer: {
        Timer& timer = timers_.at(event.timer);
        // Rescheduled before the handler runs, so a handler that stops or restarts the timer acts
        // on this new event; the key matches as in StartTimer.
        timer.due = {now_ + timer.period, nextOrder_};
        Schedule(timer.due.at, {Event::Kind::kTimer, 0, event.timer, nullptr}, lock);
        // Copied so that a SetTimerHandler call during the handler does not destroy the running
        // function.
        const std::function<void(unsigned)> handler = timerHandler_;
        lock.unlock();
        if (handler) handler(event.timer);
        lock.lock();
        break;
      }
      case Event::Kind::kMessage:
        lock.unlock();
        event.message();
        lock.lock();
        break;
    }
  }
}

void Scheduler::HandOver(int to, std::unique_lock<std::mutex>&) {
  turn_ = to;
  turnChanged_.notify_all();
}

void Scheduler::WaitForTurn(int self, std::unique_lock<std::mutex>& lock) {
  turnChanged_.wait(lock, [&] { return turn_ == self; });
}

// The work is gone (with whatever it holds) before the user-interface thread goes on.
void Scheduler::RunWorker(int self, std::function<void()> work) {
  t_participant = self;
  std::unique_lock lock(mutex_);
  WaitForTurn(self, lock);
  // A worker still queued when the scheduler stops does not run its work.
  if (!stopping_) {
    lock.unlock();
    try {
      work();
    } catch (const SchedulerStopped&) {
    }
    work = nullptr;
    lock.lock();
  }
  --running_;
  HandOver(kUserInterface, lock);
}

}  // namespace platform::sim
