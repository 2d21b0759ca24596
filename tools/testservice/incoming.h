#pragma once
// Reading a connection's bytes as the service needs them: exact counts and delimited texts.
#include <string>

#include "tools/testservice/tcp_link.h"

namespace testservice {

class Incoming {
 public:
  explicit Incoming(TcpConnection& connection) : connection_(connection) {}

  // The next `length` bytes; false when the peer closed first.
  bool ReadExact(std::size_t length, std::string& bytes);
  // The bytes up to and including `end`; false when the peer closed first or `limit` was passed.
  bool ReadThrough(const std::string& end, std::size_t limit, std::string& text);
  // The first byte without taking it; -1 when the peer closed.
  int Peek();
  // Waits until the peer closes the connection.
  void AwaitClose();

 private:
  bool ReceiveMore();

  TcpConnection& connection_;
  std::string buffered_;
};

}  // namespace testservice
