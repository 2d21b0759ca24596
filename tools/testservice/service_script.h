#pragma once
// The test service's script: routes, each a request line and the directives of its answer.
//
//   # comment
//   GET /files/data.bin          method and path; a path ending in "*" matches every path it begins
//     status 200 OK              status code and reason phrase (the phrase may be left out)
//     header Last-Modified: Sun, 06 Jun 2021 10:00:00 GMT
//     body text                  the body, with \r \n \\ escapes
//     body-file /tmp/a.zip       the body is that file's bytes, read with the script
//     body-pattern 12000 [seed]  a generated body of that many bytes (seed 0 unless given)
//     echo                       the body is the request as received (after a SOCKS request's summary)
//     ranges                     "Range: bytes=N-" gets 206 and the rest; If-Range must match the ETag
//     ignores-if-range           ranges are honoured whatever If-Range names
//     length 0                   the Content-Length announced, whatever the body
//     no-length                  no Content-Length
//     drop-after 5000            closes the connection after that many body bytes
//     stall-after 5000           sends that many body bytes, then holds the connection open
//     stall                      reads the request and never answers
//     delay 4000                 reads the request, then waits that many milliseconds before answering
//     fail-first 2 503 Busy      the first 2 requests of each distinct path get that status
//     countdown                  a path <prefix>N/rest redirects to <prefix>N-1/rest until N is 0
//     version-service good       the tool's version service: checks the request exactly (else 400)
//                                and answers the route's body as its value list; other modes than
//                                good answer badly on purpose (see version_service.h)
//     version-service drop       reads the request and closes the connection without any answer
//     login-service racer secret 10001 Racer
//                                the tool's login service: one account, its password, number and name
//                                (see login_service.h); a body that is no login query gets 400
//     secure-service <key>       an enciphered query under that key: the route's body is the answer
//                                text, enciphered for the query's salt (see secure_service.h); a body
//                                that is no such query gets 400
//
// "{port}" in a header value is the service's own port.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testservice/login_service.h"
#include "tools/testservice/version_service.h"

namespace testservice {

struct Route {
  std::string method;
  std::string path;
  std::string status = "200 OK";
  std::vector<std::string> headers;
  std::string body;
  std::uint64_t patternLength = 0;
  std::uint32_t patternSeed = 0;
  bool pattern = false;
  bool echo = false;
  bool ranges = false;
  bool ignoresIfRange = false;
  std::optional<std::uint64_t> announcedLength;
  bool noLength = false;
  std::optional<std::uint64_t> dropAfter;
  std::optional<std::uint64_t> stallAfter;
  bool stall = false;
  std::optional<std::uint64_t> delay;  // milliseconds
  int failFirst = 0;
  std::string failStatus;
  bool countdown = false;
  std::optional<VersionAnswer> versionService;
  std::optional<LoginAccount> loginService;
  std::optional<std::string> secureKey;
};

struct ScriptError {
  int line = 0;
  std::string text;
};

// The routes in order, or the first line that is not understood.
std::vector<Route> ParseServiceScript(std::string_view text, std::optional<ScriptError>& error);

// The first route for the method (GET also answers HEAD) and path, or null.
const Route* FindRoute(const std::vector<Route>& routes, const std::string& method, const std::string& path);

}  // namespace testservice
