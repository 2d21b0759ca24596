#include "net/socket_form_transport.h"

// Without WinINet the form posts go over the tool's own socket layer.
FormTransport& SystemFormTransport() {
  static SocketFormTransport transport;
  return transport;
}
