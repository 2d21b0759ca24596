/*
 * Reads one value from "name=value&..." text. Prefixing "&" lets the first pair match as "&name=",
 * so in "a=1&b=2" the name "b" gives "2".
 */
#include "services/answer_field.h"

std::string GetField(const std::string& text, const std::string& name) {
  const std::string answer = "&" + text;
  const std::string key = "&" + name + "=";
  const std::size_t at = answer.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t end = answer.find('&', start);
  return answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
