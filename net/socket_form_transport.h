#pragma once
// Form posts over the tool's own socket layer: HTTP/1.1 with the answer read to its end (by its
// length, in chunks, or to the close) unless it passes 64 KiB, through the proxy of http_proxy
// when one is set.
#include <cstdint>

#include "net/form_transport.h"

class SocketFormTransport final : public FormTransport {
 public:
  explicit SocketFormTransport(std::uint32_t timeoutMilliseconds = 30000) : m_dwTimeout(timeoutMilliseconds) {}
  bool Post(const FormRequest& request, FormResponse& response) override;

 private:
  std::uint32_t m_dwTimeout;
};
