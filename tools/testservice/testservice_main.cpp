// The scripted HTTP service for tests: testservice --script FILE [--port N] [--port-file FILE] [--log FILE]
// Serves on 127.0.0.1 until it is ended; the port file receives the port once it listens, the log
// a line "METHOD /path" for each request received.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/testservice/http_exchange.h"

namespace {

struct Options {
  std::string script;
  std::string portFile;
  std::string log;
  std::uint16_t port = 0;
};

bool ParsePort(const std::string& text, std::uint16_t& port) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--script")
      options.script = argv[i + 1];
    else if (name == "--port-file")
      options.portFile = argv[i + 1];
    else if (name == "--log")
      options.log = argv[i + 1];
    else if (name != "--port" || !ParsePort(argv[i + 1], options.port))
      return false;
  }
  return argc % 2 == 1 && !options.script.empty();
}

// Written whole under a temporary name, then renamed, so that a reader never sees half of it.
bool WritePortFile(const std::string& path, std::uint16_t port) {
  const std::string partial = path + ".part";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << port << "\n";
    if (!out) return false;
  }
  std::remove(path.c_str());
  return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: testservice --script FILE [--port N] [--port-file FILE] [--log FILE]\n");
    return 2;
  }
  std::ifstream file(options.script, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::optional<testservice::ScriptError> error;
  static testservice::ServiceState state;  // outlives the connections' detached threads
  state.routes = testservice::ParseServiceScript(text.str(), error);
  if (!file || error) {
    std::fprintf(stderr, "testservice: %s line %d not understood: %s\n", options.script.c_str(),
                 error ? error->line : 0, error ? error->text.c_str() : "(cannot read)");
    return 3;
  }
  testservice::TcpListener listener;
  if (!listener.Listen(options.port)) {
    std::fprintf(stderr, "testservice: cannot listen on port %u\n", options.port);
    return 4;
  }
  state.port = listener.Port();
  state.logFile = options.log;
  if (!options.portFile.empty() && !WritePortFile(options.portFile, state.port)) return 5;
  for (;;) {
    testservice::TcpConnection connection = listener.Accept();
    if (!connection.Valid()) return 6;
    std::thread(testservice::ServeConnection, std::move(connection), std::ref(state)).detach();
  }
}
