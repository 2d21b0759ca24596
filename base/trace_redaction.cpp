#include "base/trace_redaction.h"

#include <cctype>

namespace {

// Redaction goes character by character: a GBK lead byte and its trail byte are one character, so
// nothing matches inside a Chinese character.

constexpr const char* kHidden = "***";
constexpr std::size_t kShortestSecret = 3;
// Keys whose values name the player or let someone in.
constexpr const char* kPrivateKeys[] = {"account", "acc",    "user",  "username", "uin",    "qq",     "uid",
                                        "psw",     "pwd",    "pass",  "password", "passwd", "token",  "key",
                                        "sign",    "ticket", "email", "mail",     "phone",  "session"};

std::size_t CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  return lead >= 0x81 && lead <= 0xFE && at + 1 < text.size() ? 2 : 1;
}

bool IsAsciiWordByte(unsigned char c) { return c > 0x20 && c < 0x7F; }

// The text character by character: where `hide` takes what starts at a position (it appends what
// stands for it and returns the bytes taken), else the character is kept.
template <class Hide>
std::string Rewrite(std::string_view text, Hide hide) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t taken = hide(text, at, out)) {
      at += taken;
      continue;
    }
    const std::size_t length = CharLength(text, at);
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

std::string ReplaceSecrets(std::string_view text, std::span<const std::string> secrets) {
  return Rewrite(text, [secrets](std::string_view t, std::size_t at, std::string& out) -> std::size_t {
    for (const std::string& secret : secrets) {
      if (secret.size() < kShortestSecret || t.substr(at, secret.size()) != secret) continue;
      out += kHidden;
      return secret.size();
    }
    return 0;
  });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// "\Users\name\" and "\Documents and Settings\name\": the name goes.
std::string HideUserFolder(std::string_view text) {
  return Rewrite(text, [](std::string_view t, std::size_t at, std::string& out) -> std::size_t {
    for (const std::string_view folder :
         {std::string_view("\\users\\"), std::string_view("\\documents and settings\\")}) {
      if (!StartsWithNoCase(t.substr(at), folder)) continue;
      std::size_t end = at + folder.size();
      while (end < t.size() && t[end] != '\\') end += CharLength(t, end);
      out.append(t.substr(at, folder.size()));
      out += kHidden;
      return end - at;
    }
    return 0;
  });
}

bool IsPrivateKey(std::string_view key) {
  while (!key.empty() && !std::isalnum(static_cast<unsigned char>(key.front()))) key.remove_prefix(1);
  std::string lower;
  for (const char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* privateKey : kPrivateKeys) {
    if (lower == privateKey) return true;
  }
  return false;
}

// Four numbers of one to three digits joined by dots, with no digit or dot around them.
std::size_t Ipv4Length(std::string_view word, std::size_t at) {
  if (at > 0 && (std::isdigit(static_cast<unsigned char>(word[at - 1])) || word[at - 1] == '.')) return 0;
  std::size_t i = at;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i >= word.size() || word[i] != '.') return 0;
      ++i;
    }
    const std::size_t digits = i;
    while (i < word.size() && i - digits < 4 && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
    if (i == digits || i - digits > 3) return 0;
  }
  if (i < word.size() && (std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '.')) return 0;
  return i - at;
}

std::string HideIpv4(std::string_view word) {
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t length = Ipv4Length(word, at);
    if (length > 0) {
      out += "*.*.*.*";
      at += length;
    } else {
      out += word[at++];
    }
  }
  return out;
}

// One part of a word between '&', ';' and ',': a private key's value, or an e-mail address.
std::string HidePart(std::string_view part) {
  const std::size_t equals = part.find_first_of("=:");
  if (equals != std::string_view::npos && IsPrivateKey(part.substr(0, equals))) {
    return std::string(part.substr(0, equals + 1)) + kHidden;
  }
  const std::size_t at = part.find('@');
  if (at != std::string_view::npos && at > 0 && part.find('.', at) != std::string_view::npos) {
    return std::string(kHidden) + "@" + kHidden;
  }
  return HideIpv4(part);
}

// A word of ASCII signs: an address loses its query, then each part is looked at.
std::string HideInWord(std::string_view word) {
  std::string out;
  const std::size_t query = word.find('?');
  std::string_view rest = word;
  std::string_view tail;
  if (query != std::string_view::npos && word.find('=', query) != std::string_view::npos) {
    rest = word.substr(0, query + 1);
    tail = kHidden;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && rest[i] != '&' && rest[i] != ';' && rest[i] != ',') continue;
    out += HidePart(rest.substr(start, i - start));
    if (i < rest.size()) out += rest[i];
    start = i + 1;
  }
  return out + std::string(tail);
}

std::string HideInWords(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (!IsAsciiWordByte(static_cast<unsigned char>(text[at]))) {
      const std::size_t length = CharLength(text, at);
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsAsciiWordByte(static_cast<unsigned char>(text[end]))) ++end;
    out += HideInWord(text.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace

std::string RedactTrace(std::string_view trace, std::span<const std::string> secrets) {
  return HideInWords(HideUserFolder(ReplaceSecrets(trace, secrets)));
}
