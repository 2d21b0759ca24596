#pragma once
// The HTTP proxy that the conventional environment variable names, so that the shipped tool
// reaches a local service without being rebuilt: http_proxy, else HTTP_PROXY.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HttpProxy {
  std::string host;
  std::uint16_t port = 80;
  std::string user;  // empty: no credentials
  std::string password;
};

// "host:port", "http://host:port/", either with "user:password@" before the host, "[::1]:8080";
// the port defaults to 80. Nothing for an empty value, another scheme (https, socks) or a
// malformed address.
std::optional<HttpProxy> ParseHttpProxy(std::string_view value);

// The request header line that gives the proxy its credentials ("Proxy-Authorization: Basic " and
// the Base64 of user:password, no line end); empty when the proxy has none.
std::string ProxyAuthorizationHeader(const HttpProxy& proxy);

// The proxy of http_proxy, or of HTTP_PROXY when the first is not set; nothing when neither names one.
std::optional<HttpProxy> HttpProxyFromEnvironment();

class CHttpDownload;
// Makes the download go through the proxy that the environment names, if any (an HTTP proxy,
// with its credentials when it has some).
void UseEnvironmentProxy(CHttpDownload& download);
