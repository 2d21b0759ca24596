/*
 * Parses the compiled-in key files once, on the first call, and keeps those that parse; any entry
 * that fails is silently left out.
 */
#include "signing/trusted_keys.h"

#include "trusted_key_files.h"

const std::vector<MinisignPublicKey>& TrustedKeys() {
  static const std::vector<MinisignPublicKey> keys = [] {
    std::vector<MinisignPublicKey> parsed;
    for (const char* file : kTrustedKeyFiles) {
      if (const auto key = ParsePublicKey(file)) parsed.push_back(*key);
    }
    return parsed;
  }();
  return keys;
}
