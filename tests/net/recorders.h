#pragma once
// Stand-ins that record what the engine does with its time and its progress messages.
#include <cstdint>
#include <functional>
#include <vector>

#include "net/download_progress.h"
#include "platform/message_target.h"
#include "platform/time.h"

// Time that records every pause and returns at once; `onPause` may act on each one.
class PauseLog final : public platform::Time {
 public:
  void Pause(std::uint32_t milliseconds) override {
    pauses.push_back(milliseconds);
    now_ += milliseconds;
    if (onPause) onPause();
  }
  std::uint64_t NowMilliseconds() override { return now_; }

  std::vector<std::uint32_t> pauses;
  std::function<void()> onPause;

 private:
  std::uint64_t now_ = 0;
};

struct ProgressMessage {
  unsigned message;
  std::uintptr_t wParam;
  DownloadProgress record;
};

// A receiver of progress messages that keeps a copy of each; `onMessage` may act on each one.
class ProgressLog final : public platform::MessageTarget {
 public:
  bool Exists() const override { return exists; }
  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    messages.push_back({message, wParam, *reinterpret_cast<const DownloadProgress*>(lParam)});
    if (onMessage) onMessage(messages.back().record);
    return 1;
  }
  // The engine only sends its records: they live on its stack while the receiver reads them.
  bool Post(unsigned, std::uintptr_t, std::intptr_t) override { return false; }

  bool exists = true;
  std::vector<ProgressMessage> messages;
  std::function<void(const DownloadProgress&)> onMessage;
};
