#include "tests/e2e/debug_output_listener.h"

#include <algorithm>

namespace {

// One listener at a time: the vectored handler has no context of its own.
DebugOutputListener* g_listener = nullptr;

}  // namespace

DebugOutputListener::DebugOutputListener() {
  g_listener = this;
  handler_ = AddVectoredExceptionHandler(1, Handler);
}

DebugOutputListener::~DebugOutputListener() {
  RemoveVectoredExceptionHandler(handler_);
  g_listener = nullptr;
}

// OutputDebugStringA raises this exception for a debugger and handles it itself when none
// takes it: the handler only reads the text and lets it go on.
LONG CALLBACK DebugOutputListener::Handler(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2 && g_listener != nullptr) {
    const auto* text = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
    const std::lock_guard<std::mutex> lock(g_listener->mutex_);
    g_listener->texts_.emplace_back(text);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> DebugOutputListener::Texts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

int DebugOutputListener::Count(const std::string& text) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count(texts_.begin(), texts_.end(), text));
}
