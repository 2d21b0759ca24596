#pragma once
// Signatures made by the real minisign command, as the publisher makes them: with the build's
// test key pair (which the test build trusts) or with throwaway pairs that nobody trusts. Under
// Wine the command runs as the Linux program it is.
#include <optional>
#include <string>

struct TestKeyPair {
  std::string secretKey;  // paths
  std::string publicKey;
};

// A path of the build machine (Linux) as this program opens it: under Wine through drive Z:.
std::string MachinePath(std::string path);

// The pair configure made in build/<preset>/signing/.
TestKeyPair BuildTestKeyPair();

// A new pair in the folder (ending in a separator), without a password.
std::optional<TestKeyPair> MakeKeyPair(const std::string& folder);

// Signs the file into the signature file with the trusted comment; minisign's prehashed "ED"
// signature, or with `legacy` its "Ed" signature over the file's bytes.
bool SignFile(const std::string& secretKey, const std::string& path, const std::string& signaturePath,
              const std::string& trustedComment, bool legacy = false);

// The trusted comment of the publisher's signing command.
std::string SignedComment(unsigned build, const std::string& name);

// Signs the file with the build's test key as the publisher signs that file for its download
// under `name`: into path + ".sig".
bool SignForTest(const std::string& path, unsigned build, const std::string& name);
