#pragma once
// A worker's one-at-a-time flag: taken with one atomic exchange, released however the worker ends.
#include <atomic>

class BusyFlag {
 public:
  explicit BusyFlag(std::atomic<int>& flag) : flag_(flag), taken_(flag.exchange(1) == 0) {}
  ~BusyFlag() {
    if (taken_) flag_.store(0);
  }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
  // False when another worker holds the flag: this one ends at once.
  bool Taken() const { return taken_; }

 private:
  std::atomic<int>& flag_;
  const bool taken_;
};
