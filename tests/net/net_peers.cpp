#include "tests/net/net_peers.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

std::optional<NetPeers> Load() {
  const char* state = std::getenv("TAVRIX_NET_PEERS");
  if (state == nullptr) return std::nullopt;
  std::ifstream in(HostPath(state));
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  for (const char* key : {"nginx_port", "socks5_open_port", "socks5_password_port", "service_port", "nginx_root"}) {
    if (values[key].empty()) return std::nullopt;
  }
  NetPeers peers;
  peers.nginxPort = static_cast<std::uint16_t>(std::stoul(values["nginx_port"]));
  peers.socks5OpenPort = static_cast<std::uint16_t>(std::stoul(values["socks5_open_port"]));
  peers.socks5PasswordPort = static_cast<std::uint16_t>(std::stoul(values["socks5_password_port"]));
  peers.servicePort = static_cast<std::uint16_t>(std::stoul(values["service_port"]));
  peers.nginxRoot = HostPath(values["nginx_root"]);
  peers.socksUser = values["socks_user"];
  peers.socksPassword = values["socks_password"];
  return peers;
}

}  // namespace

const std::optional<NetPeers>& Peers() {
  static const std::optional<NetPeers> peers = Load();
  return peers;
}

std::string HostPath(const std::string& path) {
#if defined(_WIN32)
  if (!path.empty() && path[0] == '/') return "Z:" + path;
#endif
  return path;
}

std::string ServiceUrl(const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(Peers() ? Peers()->servicePort : 0) + path;
}

std::string NginxUrl(const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(Peers() ? Peers()->nginxPort : 0) + path;
}
