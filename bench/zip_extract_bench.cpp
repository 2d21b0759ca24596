// Unpacking zip archives: a 256 MiB entry streamed to its file, and the refusal of two zip bombs
// (one whose header declares more than 1 GiB, one that declares 1 KiB and inflates past 1 GiB).
// After the table: the process's peak memory after unpacking 16 MiB and after 256 MiB (the same
// when unpacking does not hold entries in memory).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/zip_extract.h"
#include "tests/temp_dir.h"
#include "tests/zip_builder.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// An archive of one entry of zeros, and the folder it unpacks into.
struct Scratch {
  Scratch(const TempDir& root, const std::string& name, const TestZipEntry& entry)
      : archive(root.File(name + ".zip")), folder(root.File(name)) {
    WriteTestZip(archive, std::vector<TestZipEntry>{entry});
    std::filesystem::create_directory(folder);
  }
  std::string archive;
  std::string folder;
};

void BM_Unpack(benchmark::State& state, const Scratch* scratch, bool unpacks, std::uint64_t bytes) {
  for (auto _ : state) {
    if (ExtractZipToDir(scratch->archive, scratch->folder) != unpacks) state.SkipWithError("unexpected outcome");
  }
  if (bytes > 0) state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const TempDir root;
  const Scratch small(root, "small", {.name = "zeros.bin", .zeros = 16 * kMiB});
  const Scratch big(root, "big", {.name = "zeros.bin", .zeros = 256 * kMiB});
  const Scratch honestBomb(root, "honest", {.name = "zeros.bin", .zeros = kGiB + 1});
  const Scratch lyingBomb(root, "lying", {.name = "zeros.bin", .zeros = kGiB + 1, .declaredSize = 1024});

  const long before = PeakKilobytes();
  ExtractZipToDir(small.archive, small.folder);
  const long afterSmall = PeakKilobytes();
  ExtractZipToDir(big.archive, big.folder);
  const long afterBig = PeakKilobytes();

  benchmark::RegisterBenchmark("unpack 256 MiB", BM_Unpack, &big, true, 256 * kMiB)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("refuse a bomb that declares 1 GiB + 1", BM_Unpack, &honestBomb, false, 0)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("refuse a bomb that declares 1 KiB", BM_Unpack, &lyingBomb, false, 0)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();

  std::printf("%-50s %ld KiB\n", "peak memory before unpacking:", before);
  std::printf("%-50s %ld KiB, after 256 MiB: %ld KiB\n", "peak memory after unpacking 16 MiB:", afterSmall, afterBig);
  benchmark::Shutdown();
  return 0;
}
