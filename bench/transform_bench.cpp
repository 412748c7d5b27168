// A full 172 x 320 canvas drawn from a 160 x 300 image scaled up to it (bilinear, nearest), and a
// 172 x 320 image turned by 30 degrees (bilinear), beside Paint_DrawImage copying a 172 x 320 image
// (the floor: as many pixels written).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "GUI_Paint.h"
#include "GUI_Transform.h"

namespace {

constexpr uint16_t kWidth = 172, kHeight = 320;

std::vector<unsigned char> image(uint16_t w, uint16_t h) {
  std::vector<unsigned char> b(2 * size_t{w} * h);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7 + i / 512);
  return b;
}

void make_canvas() {
  static std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16);
}

void BM_ScaleFullCanvas(benchmark::State &state) {
  static const std::vector<unsigned char> source = image(160, 300);
  make_canvas();
  const auto filter = static_cast<TRANSFORM_FILTER>(state.range(0));
  for (auto _ : state) {
    Paint_DrawImageScaled(source.data(), 160, 300, 0, 0, kWidth, kHeight, filter, TRANSFORM_OPAQUE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleFullCanvas)->ArgNames({"bilinear"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RotateFullCanvas(benchmark::State &state) {
  static const std::vector<unsigned char> source = image(kWidth, kHeight);
  make_canvas();
  for (auto _ : state) {
    Paint_DrawImageRotated(source.data(), kWidth, kHeight, 86, 160, 86, 160, 30, 1.0, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RotateFullCanvas)->Unit(benchmark::kMicrosecond);

void BM_DrawImageFloor(benchmark::State &state) {
  static const std::vector<unsigned char> source = image(kWidth, kHeight);
  make_canvas();
  for (auto _ : state) {
    Paint_DrawImage(source.data(), 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawImageFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
