// The dance's worst case: a class 1 window whose strip shows no icons, 98 window positions
// searched twice through 19 patterns (3,724 searches), swept on one capture per pass against one
// capture per search, in the same run, captures included, on the simulated desktop.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "automation/dance_pass.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"
#include "tests/dance_screen.h"
#include "tests/dance_sweep.h"

namespace {

struct EmptyDance {
  EmptyDance() { game = ShowDance(desktop, DanceFrame(1296, 806), {}); }
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop{time};
  platform::WindowHandle game{};
};

void BM_OneCapturePerPass(benchmark::State& state) {
  EmptyDance dance;
  const ArrowTables tables = MakeArrowTables();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadDanceStrip(dance.desktop, dance.game, game::kDanceStrips[0], tables.ForSizeClass(1)));
  }
}
BENCHMARK(BM_OneCapturePerPass)->Unit(benchmark::kMillisecond);

void BM_OneCapturePerSearch(benchmark::State& state) {
  EmptyDance dance;
  for (auto _ : state) benchmark::DoNotOptimize(SweepDanceStrip(dance.desktop, dance.game));
}
BENCHMARK(BM_OneCapturePerSearch)->Unit(benchmark::kMillisecond);

}  // namespace

// The pass's traces go to standard error; the figures to standard output.
int main(int argc, char** argv) {
  std::freopen("/dev/null", "w", stderr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
