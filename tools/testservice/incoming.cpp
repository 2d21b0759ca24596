/*
 * Incoming keeps bytes received but not yet taken in buffered_. Each read pulls 4096-byte chunks
 * through ReceiveMore until enough has arrived, then takes bytes from the front. Bytes that
 * arrived after a request head therefore stay buffered for the body read that follows.
 */
#include "tools/testservice/incoming.h"

namespace testservice {

bool Incoming::ReceiveMore() {
  char chunk[4096];
  const int received = connection_.Receive(chunk, sizeof chunk);
  if (received <= 0) return false;
  buffered_.append(chunk, static_cast<std::size_t>(received));
  return true;
}

bool Incoming::ReadExact(std::size_t length, std::string& bytes) {
  while (buffered_.size() < length) {
    if (!ReceiveMore()) return false;
  }
  bytes = buffered_.substr(0, length);
  buffered_.erase(0, length);
  return true;
}

bool Incoming::ReadThrough(const std::string& end, std::size_t limit, std::string& text) {
  for (;;) {
    const std::size_t found = buffered_.find(end);
    if (found != std::string::npos) return ReadExact(found + end.size(), text);
    // The limit is checked only after a failed search, so a returned text can exceed the limit by
    // up to one chunk.
    if (buffered_.size() > limit || !ReceiveMore()) return false;
  }
}

int Incoming::Peek() {
  if (buffered_.empty() && !ReceiveMore()) return -1;
  return static_cast<unsigned char>(buffered_[0]);
}

void Incoming::AwaitClose() {
  // Everything buffered or still arriving is thrown away.
  buffered_.clear();
  while (ReceiveMore()) buffered_.clear();
}

}  // namespace testservice
