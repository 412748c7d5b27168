// 1000 antialiased lines beside the plain line drawer drawing the same 1000 lines, on a 172 x 320
// canvas; the argument is the width.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "GUI_Paint.h"
#include "GUI_Smooth.h"

namespace {

constexpr uint16_t kWidth = 172, kHeight = 320;
constexpr int kLines = 1000;

struct Line {
  uint16_t x0, y0, x1, y1;
};

const std::vector<Line> &lines() {
  static const std::vector<Line> all = [] {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<Line> out;
    for (int i = 0; i < kLines; ++i) {
      out.push_back({uint16_t(x(random)), uint16_t(y(random)), uint16_t(x(random)), uint16_t(y(random))});
    }
    return out;
  }();
  return all;
}

void make_canvas() {
  static std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16);
}

void BM_SmoothLines(benchmark::State &state) {
  make_canvas();
  const double width = double(state.range(0));
  for (auto _ : state) {
    for (const Line &l : lines()) Paint_DrawSmoothLine(l.x0, l.y0, l.x1, l.y1, width, 0xF81F, SMOOTH_CAP_ROUND);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SmoothLines)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PlainLines(benchmark::State &state) {
  make_canvas();
  const auto width = static_cast<DOT_PIXEL>(state.range(0) == 1 ? DOT_PIXEL_1X1 : DOT_PIXEL_2X2);
  for (auto _ : state) {
    for (const Line &l : lines()) Paint_DrawLine(l.x0, l.y0, l.x1, l.y1, 0xF81F, width, LINE_STYLE_SOLID);
    benchmark::ClobberMemory();
  }
}
// Size 2 paints a 3 x 4 block a step: about the width of the smooth line of 3.
BENCHMARK(BM_PlainLines)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
