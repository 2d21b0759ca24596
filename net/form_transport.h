#pragma once
// The HTTP client that carries form posts: one POST request out, its status and answer lines back.
// WinINet on Windows and the socket layer elsewhere fit behind it; tests script it.
#include <cstdint>
#include <string>
#include <vector>

struct FormRequest {
  std::string server;
  std::uint16_t port = 0;            // 0: the default HTTP port
  std::string path;                  // the object path, sent as it stands
  std::vector<std::string> headers;  // "Name: value" lines, each added when the request lacks it
  std::string body;                  // the entity bytes, unchanged
};

struct FormResponse {
  int status = 0;                  // 0 when the status code is not known
  std::vector<std::string> lines;  // the answer's lines without their line ends
};

class FormTransport {
 public:
  virtual ~FormTransport() = default;
  // False when the exchange failed on the network, or the answer's head or body passed 64 KiB;
  // the response is then not used.
  virtual bool Post(const FormRequest& request, FormResponse& response) = 0;
};

// The answer's bytes as the lines a line reader gives: split at line feeds, a carriage return
// before one dropped, no empty line for a final line feed.
std::vector<std::string> AnswerLines(const std::string& answer);

// The system's client: WinINet on Windows, the socket layer elsewhere.
FormTransport& SystemFormTransport();
