#pragma once
// The peers that tests/net/peers.sh started for this test run, as its state file (named by
// the environment variable TAVRIX_NET_PEERS) describes them.
#include <cstdint>
#include <optional>
#include <string>

struct NetPeers {
  std::uint16_t nginxPort = 0;
  std::uint16_t socks5OpenPort = 0;
  std::uint16_t socks5PasswordPort = 0;
  std::uint16_t servicePort = 0;
  std::string nginxRoot;  // as this program names files
  std::string socksUser;
  std::string socksPassword;
};

// Nothing when the state file is missing or incomplete.
const std::optional<NetPeers>& Peers();

// A path of the host's file system as this program names it (Wine maps the host's root to Z:).
std::string HostPath(const std::string& path);

std::string ServiceUrl(const std::string& path);
std::string NginxUrl(const std::string& path);
