#pragma once
// Whether a downloaded file is what the publisher signed for the place it was offered in: a
// minisign signature by a trusted key over the file's exact bytes, whose trusted comment reads
// "tavrix <build> <file name>" for the build and name it was offered as. A signed older file
// cannot be replayed as a newer one, nor a signed updater stand in for a release.
#include <string>
#include <vector>

#include "signing/minisign_format.h"

enum class SignatureCheck {
  kGood,
  kUnsigned,      // no signature file
  kMalformed,     // a signature file that is not minisign's
  kUnknownKey,    // signed, but not by a trusted key
  kBadSignature,  // the signature does not fit the file or its trusted comment
  kWrongName,     // signed for another file (or not by our signing command)
  kWrongBuild,    // signed for another build of that file
};

// A short English name of the result, for traces.
const char* SignatureCheckName(SignatureCheck check);

// The name a signature must give for the download at the address: its last path component, as
// written (query and fragment left out).
std::string SignedFileName(const std::string& url);

// The file against its signature file, for the build and name it was offered as.
SignatureCheck CheckSignature(const std::string& path, const std::string& signaturePath, unsigned build,
                              const std::string& name, const std::vector<MinisignPublicKey>& keys);
