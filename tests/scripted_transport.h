#pragma once
// A form transport for tests: records every request and answers through a scripted function.
#include <functional>
#include <string>
#include <vector>

#include "codec/hex_cipher.h"
#include "net/form_transport.h"

class ScriptedTransport : public FormTransport {
 public:
  using Responder = std::function<bool(const FormRequest&, FormResponse&)>;
  explicit ScriptedTransport(Responder respond) : m_respond(std::move(respond)) {}

  bool Post(const FormRequest& request, FormResponse& response) override {
    m_requests.push_back(request);
    return m_respond(request, response);
  }
  const std::vector<FormRequest>& Requests() const { return m_requests; }

 private:
  Responder m_respond;
  std::vector<FormRequest> m_requests;
};

// The hex ciphertext of `text` and its zero byte under `key`, ECB with a zero chain block.
inline std::string EncipheredHex(const std::string& key, const std::string& text) {
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  return EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()) + 1,
                      CBlowfish::ECB);
}

// The bytes that `hex` deciphers to under `key`, every byte kept.
inline std::string DecipheredBytes(const std::string& key, const std::string& hex) {
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  std::vector<unsigned char> buffer(hex.size() / 2, 0);
  DecryptFromHex(cipher, hex, buffer.data(), static_cast<int>(buffer.size()), CBlowfish::ECB);
  return std::string(buffer.begin(), buffer.end());
}
