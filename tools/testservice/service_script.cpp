/*
 * Parses the service script line by line. An unindented line starts a route, and an indented line
 * applies one directive to the latest route through the Directives table. The first line that is
 * not understood ends parsing with no routes and a ScriptError that holds its 1-based line number
 * and trimmed text. FindRoute then searches the routes in script order.
 */
#include "tools/testservice/service_script.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace testservice {
namespace {

// A trailing CR is cut as well, so scripts with CRLF line ends parse the same way.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be decimal digits. An empty text, "12a", "-1" or a value beyond 64 bits is
  // refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Unescaped(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const char next = text[++i];
    result += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return result;
}

using Directive = std::function<bool(Route&, std::string_view)>;

bool SetNumber(std::optional<std::uint64_t>& field, std::string_view value) {
  field = Number(value);
  return field.has_value();
}

bool SetFlag(bool& field, std::string_view value) {
  field = true;
  // A flag takes no value. "echo yes" still sets the flag, but the line fails.
  return value.empty();
}

bool SetFailFirst(Route& route, std::string_view value) {
  const std::size_t gap = value.find(' ');
  const std::optional<std::uint64_t> count = Number(value.substr(0, gap));
  // Both a count and a status are needed. "fail-first 2 503 Busy" gives 2 and "503 Busy", while
  // "fail-first 2" fails.
  if (!count || gap == std::string_view::npos) return false;
  route.failFirst = static_cast<int>(*count);
  route.failStatus = std::string(Trim(value.substr(gap + 1)));
  return true;
}

bool SetPattern(Route& route, std::string_view value) {
  const std::size_t gap = value.find(' ');
  const std::optional<std::uint64_t> length = Number(value.substr(0, gap));
  const std::optional<std::uint64_t> seed =
      gap == std::string_view::npos ? std::optional<std::uint64_t>(0) : Number(Trim(value.substr(gap + 1)));
  if (!length || !seed) return false;
  route.pattern = true;
  route.patternLength = *length;
  route.patternSeed = static_cast<std::uint32_t>(*seed);
  return true;
}

bool SetBodyFile(Route& route, std::string_view path) {
  // The whole trimmed value is the path, so it may contain spaces. The file is read while the
  // script is parsed.
  std::ifstream in(std::string(path), std::ios::binary);
  if (!in) return false;
  route.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

const std::map<std::string_view, Directive>& Directives() {
  // The map is built once. Its keys view string literals, so they stay valid for the whole
  // program. Names are matched exactly, and case counts.
  static const std::map<std::string_view, Directive> directives = {
      {"status",
       [](Route& r, std::string_view v) {
         r.status = std::string(v);
         return !v.empty();
       }},
      {"header",
       [](Route& r, std::string_view v) {
         // The header is kept verbatim even when the line fails, but the failed line discards all
         // routes anyway.
         r.headers.emplace_back(v);
         return v.find(':') != v.npos;
       }},
      {"body",
       [](Route& r, std::string_view v) {
         // Each body directive replaces the earlier one. Answer prefers echo, then a pattern, over
         // this body.
         r.body = Unescaped(v);
         return true;
       }},
      {"body-file", SetBodyFile},
      {"body-pattern", SetPattern},
      {"echo", [](Route& r, std::string_view v) { return SetFlag(r.echo, v); }},
      {"ranges", [](Route& r, std::string_view v) { return SetFlag(r.ranges, v); }},
      {"ignores-if-range", [](Route& r, std::string_view v) { return SetFlag(r.ignoresIfRange, v); }},
      {"length", [](Route& r, std::string_view v) { return SetNumber(r.announcedLength, v); }},
      {"no-length", [](Route& r, std::string_view v) { return SetFlag(r.noLength, v); }},
      {"drop-after", [](Route& r, std::string_view v) { return SetNumber(r.dropAfter, v); }},
      {"stall-after", [](Route& r, std::string_view v) { return SetNumber(r.stallAfter, v); }},
      {"stall", [](Route& r, std::string_view v) { return SetFlag(r.stall, v); }},
      {"delay", [](Route& r, std::string_view v) { return SetNumber(r.delay, v); }},
      {"fail-first", SetFailFirst},
      {"countdown", [](Route& r, std::string_view v) { return SetFlag(r.countdown, v); }},
      {"version-service",
       [](Route& r, std::string_view v) { return (r.versionService = VersionAnswerNamed(v)).has_value(); }},
      {"login-service", [](Route& r, std::string_view v) { return (r.loginService = LoginAccountOf(v)).has_value(); }},
      {"secure-service",
       [](Route& r, std::string_view v) {
         r.secureKey = std::string(v);
         return !v.empty();
       }},
  };
  return directives;
}

bool ApplyDirective(Route& route, std::string_view line) {
  const std::size_t gap = line.find(' ');
  const std::string_view name = line.substr(0, gap);
  // A line without a space gives an empty value, which only the flag directives accept.
  const std::string_view value = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap + 1));
  const auto found = Directives().find(name);
  return found != Directives().end() && found->second(route, value);
}

bool StartRoute(std::vector<Route>& routes, std::string_view line) {
  const std::size_t gap = line.find(' ');
  // The method is any word before the first space and is not checked. A path is required and must
  // begin with "/".
  if (gap == std::string_view::npos) return false;
  Route route;
  route.method = std::string(line.substr(0, gap));
  route.path = std::string(Trim(line.substr(gap + 1)));
  if (route.path.empty() || route.path[0] != '/') return false;
  routes.push_back(std::move(route));
  return true;
}

}  // namespace

std::vector<Route> ParseServiceScript(std::string_view text, std::optional<ScriptError>& error) {
  std::vector<Route> routes;
  error.reset();
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // A last line without a newline is still read, and the loop then ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank and comment lines are counted too, so the number matches the line in the file.
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // The line was trimmed to something non-empty, so raw has a first character. A directive
    // before any route fails.
    const bool indented = raw[0] == ' ' || raw[0] == '\t';
    const bool understood =
        indented ? !routes.empty() && ApplyDirective(routes.back(), line) : StartRoute(routes, line);
    if (!understood) {
      error = ScriptError{number, std::string(line)};
      return {};
    }
  }
  return routes;
}

const Route* FindRoute(const std::vector<Route>& routes, const std::string& method, const std::string& path) {
  // GET routes also answer HEAD, and a route written with HEAD can never match.
  const std::string wanted = method == "HEAD" ? "GET" : method;
  for (const Route& route : routes) {
    if (route.method != wanted) continue;
    const bool prefix = route.path.back() == '*';
    const std::string_view stem(route.path.data(), route.path.size() - (prefix ? 1 : 0));
    if (prefix ? path.starts_with(stem) : path == stem) return &route;
  }
  return nullptr;
}

}  // namespace testservice
