// The pattern search over whole captured client areas, in its worst cases (no match), against the
// obvious scalar reference in the same run: pixels per second and allocations per search.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "automation/pattern_search.h"
#include "tests/pattern_search_reference.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacements of the allocation functions; kept out of line so that the compiler
// does not pair the inner malloc and free with the operators' callers.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr PixelColor kAnchor = 0xC7FFFF;  // "FFFFC7" in the pixel layout
constexpr PixelColor kBlue = 0x07C3FF;    // "FFC307"

// A dance-like pattern: three points within 40 pixels, so nearly every pixel is scanned.
ColorPattern Pattern(PixelColor first, PixelColor second, PixelColor third) {
  return {kAnchor, {{0, 29, first, false}, {-19, 15, second, false}, {19, 14, third, false}}, 69};
}

struct Picture {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

// No anchor anywhere: dark pixels that vary, as a game screen does.
Picture WithoutCandidates(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x3F3F3F;
  return p;
}

// Every pixel is an anchor whose first two points match and whose last fails.
Picture AllCandidates(int width, int height) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, kAnchor)};
}

using Search = std::int64_t (*)(std::span<const std::uint32_t>, int, int, const ColorPattern&);

void Run(benchmark::State& state, const Picture& picture, const ColorPattern& pattern, Search search) {
  const long before = g_allocations;
  for (auto _ : state) benchmark::DoNotOptimize(search(picture.pixels, picture.width, picture.height, pattern));
  state.SetItemsProcessed(state.iterations() * picture.width * picture.height);
  state.counters["allocs/search"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}

void NoCandidates(benchmark::State& state, bool reference) {
  const Picture picture = WithoutCandidates(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Run(state, picture, Pattern(kBlue, kBlue, kBlue), reference ? ReferenceFindPatternIndex : FindPatternIndex);
}

void ManyCandidates(benchmark::State& state, bool reference) {
  const Picture picture = AllCandidates(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Run(state, picture, Pattern(kAnchor, kAnchor, kBlue), reference ? ReferenceFindPatternIndex : FindPatternIndex);
}

void BM_NoCandidates(benchmark::State& state) { NoCandidates(state, false); }
void BM_NoCandidatesReference(benchmark::State& state) { NoCandidates(state, true); }
void BM_ManyCandidates(benchmark::State& state) { ManyCandidates(state, false); }
void BM_ManyCandidatesReference(benchmark::State& state) { ManyCandidates(state, true); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NoCandidates)->Apply(Sizes);
BENCHMARK(BM_NoCandidatesReference)->Apply(Sizes);
BENCHMARK(BM_ManyCandidates)->Apply(Sizes);
BENCHMARK(BM_ManyCandidatesReference)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
