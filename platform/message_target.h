#pragma once
// Where a worker's messages go: a window on Windows, a callback in tests.
#include <cstdint>

namespace platform {

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // The receiver still exists (IsWindow).
  virtual bool Exists() const = 0;
  // Delivers the message and returns once the receiver has handled it (SendMessageA).
  virtual std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Queues the message for the receiver and returns at once (PostMessageA); false when it cannot.
  virtual bool Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

#if defined(_WIN32)
// A window, by its handle.
class WindowMessageTarget final : public MessageTarget {
 public:
  explicit WindowMessageTarget(void* window) : window_(window) {}
  bool Exists() const override;
  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

 private:
  void* window_;
};
#endif

}  // namespace platform
