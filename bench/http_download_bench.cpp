// The download engine against curl in the same run: a 256 MiB file from nginx on loopback
// (started here by tests/net/peers.sh), the engine with its block pause at 0, and the engine
// with the default 10 ms pause on a 4 MiB file. After the table: the throughput ratio engine /
// curl (goal >= 0.8), and the process's peak memory after a 16 MiB and after a 256 MiB download
// (the same when the engine's memory does not grow with the file).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/http_download.h"

namespace {

// 1 << 20 = 1,048,576 bytes; the sizes below are whole multiples of it.
constexpr std::uint64_t kMiB = 1 << 20;

// Holds the state file, the engine's and curl's download targets; StopNginx removes it all.
const std::string kScratch = std::filesystem::temp_directory_path() / "tavrix-download-bench";
// Written by peers.sh start as key=value lines and read back by StateValue.
const std::string kState = kScratch + "/peers.state";

struct Served {
  std::string url;
  std::uint64_t size;
};
std::map<std::string, Served> g_files;  // by name, once nginx serves them

// Returns the text after "key=" on the last matching line, without its newline, or an empty string
// when the file cannot be opened or no line matches; the "=" keeps "nginx_port" from matching a
// longer key. Example: "nginx_port=8080\n" gives "8080".
std::string StateValue(const std::string& key) {
  std::FILE* file = std::fopen(kState.c_str(), "r");
  char line[512];
  std::string value;
  while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr) {
    const std::string text(line);
    if (text.starts_with(key + "=")) value = text.substr(key.size() + 1, text.find('\n') - key.size() - 1);
  }
  if (file != nullptr) std::fclose(file);
  return value;
}

// Creates the file in nginx's root and records its URL on the loopback port; false only when the
// file cannot be created.
bool ServeFile(const std::string& root, const std::string& port, const std::string& name, std::uint64_t size) {
  std::FILE* file = std::fopen((root + "/" + name).c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<char> block(kMiB);
  // One MiB of bytes derived from each index, written repeatedly, so the file is not a single
  // repeated byte.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 24);
  // Writes whole blocks while fewer than size bytes are written, so 16 MiB takes 16 writes.
  for (std::uint64_t written = 0; written < size; written += kMiB) std::fwrite(block.data(), 1, kMiB, file);
  std::fclose(file);
  g_files[name] = {"http://127.0.0.1:" + port + "/" + name, size};
  return true;
}

// The script must run first: its state file supplies the root and port the files are placed under.
bool StartNginx() {
  std::filesystem::create_directories(kScratch);
  // TAVRIX_SOURCE_DIR is pasted into the literal at compile time, so it must be a string literal.
  const std::string command = "bash '" TAVRIX_SOURCE_DIR "/tests/net/peers.sh' start '" + kState + "'";
  if (std::system(command.c_str()) != 0) return false;
  const std::string root = StateValue("nginx_root");
  const std::string port = StateValue("nginx_port");
  return ServeFile(root, port, "big.bin", 256 * kMiB) && ServeFile(root, port, "small.bin", 16 * kMiB) &&
         ServeFile(root, port, "paced.bin", 4 * kMiB);
}

// Also called after a failed start, so it runs even when nothing was served.
void StopNginx() {
  const std::string command = "bash '" TAVRIX_SOURCE_DIR "/tests/net/peers.sh' stop '" + kState + "'";
  std::system(command.c_str());
  std::filesystem::remove_all(kScratch);
}

// A fresh engine per call, always writing to the same target, which each download overwrites.
int EngineDownload(const Served& file, std::uint32_t blockPause) {
  CHttpDownload engine;
  engine.m_dwBlockPause = blockPause;
  return engine.Download(file.url, kScratch + "/engine.bin", 1);
}

// Bytes processed is iterations × file size, which lets the table show throughput.
void BM_Curl(benchmark::State& state, const Served& file) {
  const std::string command = "curl -s -o '" + kScratch + "/curl.bin' " + file.url;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

void BM_Engine(benchmark::State& state, const Served& file, std::uint32_t blockPause) {
  for (auto _ : state) {
    if (EngineDownload(file, blockPause) != kDownloadDone) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

// ru_maxrss is a peak in kilobytes and never falls, so the smaller download must be measured
// first.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The times of each benchmark's repetitions, which run interleaved with the other benchmark's,
// so that both meet the same load of the machine.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Only RT_Iteration runs are kept, not the aggregate rows, keyed by the registered name.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
  }
  // The best or the median time; 0 when the benchmark did not run.
  double Best(const std::string& name) const { return Nth(name, false); }
  double Median(const std::string& name) const { return Nth(name, true); }

 private:
  // Sorts a copy; with 5 repetitions the median is index 2 and the best is index 0, the shortest
  // time.
  double Nth(const std::string& name, bool median) const {
    const auto found = m_times.find(name);
    if (found == m_times.end() || found->second.empty()) return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[median ? times.size() / 2 : 0];
  }

  std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // argv is repointed at this vector's storage, which lives until main returns.
  std::vector<char*> arguments(argv, argv + argc);
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleaved);
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!StartNginx()) {
    std::fprintf(stderr, "http_download_bench: nginx did not start\n");
    StopNginx();
    return 1;
  }
  // Measured before any benchmark runs, with pause 0, so the peaks reflect only these two
  // downloads.
  EngineDownload(g_files["small.bin"], 0);
  const long afterSmall = PeakKilobytes();
  EngineDownload(g_files["big.bin"], 0);
  const long afterBig = PeakKilobytes();

  // Each repetition is one full download; the 5 times feed Best and Median.
  benchmark::RegisterBenchmark("curl -o, 256 MiB", BM_Curl, g_files["big.bin"])
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("engine, pause 0, 256 MiB", BM_Engine, g_files["big.bin"], 0)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(5);
  // A single run for the table only; it takes no part in the ratios.
  benchmark::RegisterBenchmark("engine, pause 10 ms, 4 MiB", BM_Engine, g_files["paced.bin"], 10)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::string curl = "curl -o, 256 MiB";
  const std::string engine = "engine, pause 0, 256 MiB";
  if (reporter.Best(curl) > 0 && reporter.Best(engine) > 0) {
    // Times are divided curl over engine because the bytes are equal: curl 400 ms and engine 500
    // ms give 0.8.
    std::printf("%-50s %.3f\n",
                "throughput, engine (pause 0) / curl, medians:", reporter.Median(curl) / reporter.Median(engine));
    std::printf("%-50s %.3f\n",
                "throughput, engine (pause 0) / curl, best runs:", reporter.Best(curl) / reporter.Best(engine));
  }
  std::printf("%-50s %ld KiB, after 256 MiB: %ld KiB\n", "peak memory after 16 MiB:", afterSmall, afterBig);
  StopNginx();
  benchmark::Shutdown();
  return 0;
}
