// Blowfish speed against OpenSSL's in the same run: ECB encryption of 1 MiB and key set-up.
// After the table, the ratios: throughput ours/OpenSSL (goal >= 0.9) and set-up time
// ours/OpenSSL (goal <= 1.1).
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "codec/blowfish.h"

namespace {

// 1 MiB is a whole number of 8-byte Blowfish blocks: 131,072 of them.
constexpr int kMiB = 1 << 20;
// Both ciphers get the same 16-byte key, so the key set-up comparison does the same work on each
// side.
const unsigned char kKey[16] = {0x54, 0x61, 0x76, 0x72, 0x69, 0x78, 0x20, 0x6B,
                                0x65, 0x79, 0x20, 0x31, 0x32, 0x33, 0x34, 0x35};
const unsigned char kChain[8] = {};

void BM_EcbEncrypt_Tavrix(benchmark::State& state) {
  CBlowfish cipher;
  cipher.Initialize(kKey, sizeof kKey, kChain);
  std::vector<unsigned char> data(kMiB, 0x5A);
  // Encrypts the buffer in place on each iteration; ClobberMemory keeps the writes from being
  // optimized away.
  for (auto _ : state) {
    cipher.Encrypt(data.data(), data.data(), kMiB, CBlowfish::ECB);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_EcbEncrypt_Tavrix);

void BM_EcbEncrypt_OpenSSL(benchmark::State& state) {
  BF_KEY key;
  BF_set_key(&key, sizeof kKey, kKey);
  std::vector<unsigned char> data(kMiB, 0x5A);
  for (auto _ : state) {
    // OpenSSL's ECB call takes one 8-byte block, so the loop walks the buffer block by block.
    for (int i = 0; i < kMiB; i += 8) BF_ecb_encrypt(data.data() + i, data.data() + i, &key, BF_ENCRYPT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_EcbEncrypt_OpenSSL);

void BM_KeySetup_Tavrix(benchmark::State& state) {
  CBlowfish cipher;
  for (auto _ : state) {
    cipher.Initialize(kKey, sizeof kKey, kChain);
    // DoNotOptimize keeps the repeated key set-up from being dropped as unused.
    benchmark::DoNotOptimize(cipher);
  }
}
BENCHMARK(BM_KeySetup_Tavrix);

void BM_KeySetup_OpenSSL(benchmark::State& state) {
  BF_KEY key;
  for (auto _ : state) {
    BF_set_key(&key, sizeof kKey, kKey);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_KeySetup_OpenSSL);

// The console table, plus the CPU time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  // Prints the table as usual, then keeps the CPU time of each plain iteration run by benchmark
  // name. Aggregate rows such as means are left out, and a later run with the same name replaces
  // the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }

  // Both ratios use CPU time per iteration. With inverse set, the other time is divided by ours,
  // which for equal bytes gives the throughput ratio: 0.9 ms against our 1.0 ms prints 0.900.
  // Nothing prints when either benchmark did not run, as under a filter.
  void PrintRatio(const char* what, const std::string& ours, const std::string& theirs, bool inverse) const {
    const auto a = m_times.find(ours);
    const auto b = m_times.find(theirs);
    if (a == m_times.end() || b == m_times.end()) return;
    std::printf("%-40s %.3f\n", what, inverse ? b->second / a->second : a->second / b->second);
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Arguments left over after the library takes its own end the run with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios are printed only after every benchmark has run, so both times are recorded by then.
  reporter.PrintRatio("ECB throughput, ours / OpenSSL:", "BM_EcbEncrypt_Tavrix", "BM_EcbEncrypt_OpenSSL", true);
  reporter.PrintRatio("key set-up time, ours / OpenSSL:", "BM_KeySetup_Tavrix", "BM_KeySetup_OpenSSL", false);
  benchmark::Shutdown();
  return 0;
}
