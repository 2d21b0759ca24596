#pragma once
// The public keys whose signatures are accepted, compiled in (cmake/signing_keys.cmake).
#include <vector>

#include "signing/minisign_format.h"

const std::vector<MinisignPublicKey>& TrustedKeys();
