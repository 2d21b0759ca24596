#pragma once
// The texts that this process writes to the debugger output while the listener lives, caught on
// their way as a debugger would see them.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class DebugOutputListener {
 public:
  DebugOutputListener();
  ~DebugOutputListener();
  DebugOutputListener(const DebugOutputListener&) = delete;
  DebugOutputListener& operator=(const DebugOutputListener&) = delete;

  std::vector<std::string> Texts() const;
  // How many of the texts so far equal this one.
  int Count(const std::string& text) const;

 private:
  static LONG CALLBACK Handler(EXCEPTION_POINTERS* pointers);

  void* handler_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};
