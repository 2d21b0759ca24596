// The skin's pictures under Wine: every PNG of the tool decoded as the skin loads it against
// decoding it with GDI+ alone (from a memory stream, read as premultiplied ARGB), alternately in
// the same run. Argument: the rounds.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/ui/png_resources.h"
#include "ui/skin/skin_image.h"

namespace {

template <typename Decode>
double Milliseconds(const std::vector<UINT>& ids, Decode decode) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (UINT id : ids) {
    if (!decode(id)) std::printf("picture %u was not decoded\n", id);
  }
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  const std::vector<UINT> ids = PngResourceIds();
  const auto skin = [](UINT id) { return LoadSkinImage(id, "PNG") != nullptr; };
  // GDI+ alone: decoded from the resource's bytes and its pixels read once, as the skin reads them.
  const auto gdiplus = [](UINT id) { return !GdiplusPixels(ResourceBytes(id, "PNG")).pixels.empty(); };
  Milliseconds(ids, gdiplus);  // the first decode loads Wine's image codecs
  std::vector<double> skinTimes;
  std::vector<double> gdiplusTimes;
  for (int i = 0; i < rounds; ++i) {
    skinTimes.push_back(Milliseconds(ids, skin));
    gdiplusTimes.push_back(Milliseconds(ids, gdiplus));
  }
  const double ours = Median(skinTimes);
  const double theirs = Median(gdiplusTimes);
  std::printf("all %zu pictures of the tool, median of %d: skin %.2f ms, GDI+ alone %.2f ms, ratio %.2f\n", ids.size(),
              rounds, ours, theirs, ours / theirs);
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
