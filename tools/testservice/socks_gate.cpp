/*
 * Answers one SOCKS 4 or 4a request. PassSocks4Gate reads an 8-byte head and a zero-terminated
 * user name, plus a host name when the address has the 4a form. It then sends an 8-byte reply that
 * echoes the port and address. Only version 4 with command 1 and a user other than "refused" is
 * granted, and a refusal is still sent before false is returned.
 */
#include "tools/testservice/socks_gate.h"

namespace testservice {
namespace {

constexpr unsigned char kGranted = 90;
constexpr unsigned char kRefused = 91;

bool ReadText(Incoming& in, std::string& text) {
  if (!in.ReadThrough(std::string(1, '\0'), 1024, text)) return false;
  text.pop_back();
  return true;
}

// Goes through unsigned char so that bytes above 127 do not become huge values when shifted or
// compared.
unsigned Byte(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

}  // namespace

bool PassSocks4Gate(Incoming& in, TcpConnection& connection, std::string& summary) {
  std::string head;
  std::string user;
  if (!in.ReadExact(8, head) || !ReadText(in, user)) return false;
  // Big-endian: head bytes 0x1F 0x90 give port 8080.
  const unsigned port = Byte(head, 2) << 8 | Byte(head, 3);
  // An address 0.0.0.x with x nonzero marks the 4a form, whose host name follows the user name.
  const bool named = Byte(head, 4) == 0 && Byte(head, 5) == 0 && Byte(head, 6) == 0 && Byte(head, 7) != 0;
  std::string host;
  if (named && !ReadText(in, host)) return false;

  const bool granted = Byte(head, 0) == 4 && Byte(head, 1) == 1 && user != "refused";
  std::string reply = head.substr(0, 8);
  reply[0] = 0;
  reply[1] = static_cast<char>(granted ? kGranted : kRefused);
  if (!connection.SendAll(reply.data(), reply.size()) || !granted) return false;

  summary = named ? "SOCKS4A port=" + std::to_string(port) + " host=" + host
                  : "SOCKS4 port=" + std::to_string(port) + " address=" + std::to_string(Byte(head, 4)) + "." +
                        std::to_string(Byte(head, 5)) + "." + std::to_string(Byte(head, 6)) + "." +
                        std::to_string(Byte(head, 7));
  summary += " user=" + user;
  return true;
}

}  // namespace testservice
