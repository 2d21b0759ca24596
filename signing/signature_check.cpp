/*
 * Decides whether a downloaded file matches a minisign signature from a trusted key that names the
 * expected build and file. CheckSignature reads the signature file up to a size cap and picks the
 * trusted key by key id. It rebuilds the signed message as either the file's bytes or its
 * BLAKE2b-512 digest, then verifies the file signature and the global signature over signature
 * plus trusted comment. Only after both verify does CheckComment read the trusted comment, so an
 * unverified comment never decides the result.
 */
#include "signing/signature_check.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <optional>

namespace {

// minisign's own signature files are a few hundred bytes; anything much larger is not one.
constexpr std::size_t kSignatureFileLimit = 4096;
// A pure ("Ed") signature needs the whole file in memory; larger files are signed prehashed.
constexpr std::uint64_t kPureMessageLimit = 64ull << 20;
constexpr std::string_view kCommentPrefix = "tavrix ";

// The whole file, unless it is larger than the limit.
std::optional<std::string> ReadAtMost(const std::string& path, std::uint64_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  // The last short block makes read() fail but still sets gcount, so it is appended; the loop ends
  // on the next read with a zero count.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) return std::nullopt;
  }
  return bytes;
}

// The file's BLAKE2b-512 digest, read block by block.
std::optional<std::string> FileDigest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  crypto_generichash_state state;
  // Unkeyed, with crypto_generichash_BYTES_MAX (64 bytes) of output, i.e. BLAKE2b-512.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer),
                              static_cast<unsigned long long>(in.gcount()));
  }
  std::string digest(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(digest.data()), digest.size());
  return digest;
}

bool Verifies(const std::array<std::uint8_t, 64>& signature, const std::string& message, const MinisignPublicKey& key) {
  return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.key.data()) == 0;
}

// The signed message: the file's bytes, or their digest for a prehashed signature.
std::optional<std::string> SignedMessage(const std::string& path, bool prehashed) {
  // A pure signature over a file larger than 64 << 20 = 67,108,864 bytes yields nullopt, which
  // CheckSignature reports as kBadSignature.
  return prehashed ? FileDigest(path) : ReadAtMost(path, kPureMessageLimit);
}

// "tavrix <build> <name>", the build in decimal.
SignatureCheck CheckComment(const std::string& comment, unsigned build, const std::string& name) {
  // Example: "tavrix 123 setup.exe" splits at the first space after the prefix into build "123"
  // and name "setup.exe"; the name may itself contain spaces.
  if (comment.compare(0, kCommentPrefix.size(), kCommentPrefix) != 0) return SignatureCheck::kWrongName;
  const std::size_t space = comment.find(' ', kCommentPrefix.size());
  if (space == std::string::npos) return SignatureCheck::kWrongName;
  const std::string signedBuild = comment.substr(kCommentPrefix.size(), space - kCommentPrefix.size());
  if (signedBuild.empty() ||
      !std::all_of(signedBuild.begin(), signedBuild.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return SignatureCheck::kWrongName;
  }
  // Name is checked before build, so a comment for another file and another build reports
  // kWrongName; the comparison is exact and case-sensitive.
  if (comment.substr(space + 1) != name) return SignatureCheck::kWrongName;
  // Compared as text, so a signed "0123" never matches build 123.
  if (signedBuild != std::to_string(build)) return SignatureCheck::kWrongBuild;
  return SignatureCheck::kGood;
}

}  // namespace

const char* SignatureCheckName(SignatureCheck check) {
  switch (check) {
    case SignatureCheck::kGood:
      return "good signature";
    case SignatureCheck::kUnsigned:
      return "no signature";
    case SignatureCheck::kMalformed:
      return "not a minisign signature";
    case SignatureCheck::kUnknownKey:
      return "signed by an unknown key";
    case SignatureCheck::kBadSignature:
      return "bad signature";
    case SignatureCheck::kWrongName:
      return "signed for another file";
    case SignatureCheck::kWrongBuild:
      return "signed for another build";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string SignedFileName(const std::string& url) {
  // Example: "a/dl/setup.exe?v=2#top" becomes "a/dl/setup.exe" and then "setup.exe"; with no
  // slash, npos + 1 wraps to 0 and the whole path is kept.
  const std::string path = url.substr(0, url.find_first_of("?#"));
  return path.substr(path.find_last_of('/') + 1);
}

SignatureCheck CheckSignature(const std::string& path, const std::string& signaturePath, unsigned build,
                              const std::string& name, const std::vector<MinisignPublicKey>& keys) {
  // libsodium must be initialised before verifying; a failed start counts as a bad signature,
  // never as a pass.
  if (sodium_init() < 0) return SignatureCheck::kBadSignature;
  std::ifstream in(signaturePath, std::ios::binary);
  // Only a signature file that cannot be opened counts as unsigned; one that is read but not
  // parsed is kMalformed.
  if (!in) return SignatureCheck::kUnsigned;
  // Reading one byte past the limit tells an oversized file apart from one of exactly the limit,
  // which is still parsed.
  std::string text(kSignatureFileLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::optional<MinisignSignature> signature =
      text.size() <= kSignatureFileLimit ? ParseSignature(text) : std::nullopt;
  if (!signature) return SignatureCheck::kMalformed;
  const auto key = std::find_if(keys.begin(), keys.end(),
                                [&](const MinisignPublicKey& trusted) { return trusted.keyId == signature->keyId; });
  if (key == keys.end()) return SignatureCheck::kUnknownKey;
  const std::optional<std::string> message = SignedMessage(path, signature->prehashed);
  // The global message is the 64 signature bytes followed by the trusted comment, which binds the
  // comment to this signature.
  const std::string global =
      std::string(signature->signature.begin(), signature->signature.end()) + signature->trustedComment;
  if (!message || !Verifies(signature->signature, *message, *key) ||
      !Verifies(signature->globalSignature, global, *key)) {
    return SignatureCheck::kBadSignature;
  }
  return CheckComment(signature->trustedComment, build, name);
}
