// Cost of one settings access: every read and write goes to the file itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/profile_file.h"
#include "platform/profile_text.h"

namespace {

// The INI text, with CRLF endings and three sections, that the in-memory search reads and
// BenchFile writes out.
const std::string kConfig =
    "[GeneralCfg]\r\nGamePath=D:\\QQ飞车\\QQSpeed_Launch.exe\r\nVerySuperMode=1\r\nRunAdd=1\r\nAutoPrepare=1\r\n"
    "[DanceCfg]\r\nDanceCheck=1\r\nDanceKeyValue=114\r\nDanceKeyMode=0\r\n[RoomNameCfg]\r\nRoomNameCheck=1\r\n";

// Overwrites the same fixed path each call, so every benchmark starts from identical content.
std::string BenchFile() {
  const std::string path = "/tmp/tavrix-bench-Config.ini";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(kConfig.data(), 1, kConfig.size(), f);
  std::fclose(f);
  return path;
}

// Searches the text in memory with no file access, for comparison with the file-based reads below.
void BM_FindValueInImage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(profile_text::FindValue(kConfig, "RoomNameCfg", "RoomNameCheck"));
}
BENCHMARK(BM_FindValueInImage);

// The file is written once before timing; each iteration reads it again from disk.
void BM_ReadSwitchFromFile(benchmark::State& state) {
  const std::string path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadProfileInt("GeneralCfg", "RunAdd", 0, path));
}
BENCHMARK(BM_ReadSwitchFromFile);

void BM_WriteSwitchToFile(benchmark::State& state) {
  const std::string path = BenchFile();
  // Toggled each iteration, so writes alternate "1", "0", "1" and each one changes the stored
  // value.
  int on = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::WriteProfileText("GeneralCfg", "RunAdd", (on ^= 1) ? "1" : "0", path));
}
BENCHMARK(BM_WriteSwitchToFile);

}  // namespace

BENCHMARK_MAIN();
