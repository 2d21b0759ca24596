#pragma once
// The service as a SOCKS 4 and 4a proxy to itself: it grants the request (or refuses the user
// name "refused" with 91) and answers the HTTP request that follows on the same connection.
#include <string>

#include "tools/testservice/incoming.h"

namespace testservice {

// Reads the request after its version byte 4 and replies. True when granted, with a summary
// of the request ("SOCKS4 port=80 address=1.2.3.4 user=u" or "SOCKS4A port=80 host=h user=u").
bool PassSocks4Gate(Incoming& in, TcpConnection& connection, std::string& summary);

}  // namespace testservice
