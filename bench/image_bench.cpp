// Decoding a 172 x 320 photograph into the canvas (PNG and JPEG, each dither), beside its floor:
// stb_image decoding the same file plus a plain RGB565 conversion into the canvas's cells.
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "GUI_Image.h"
#include "GUI_Paint.h"
#include "encoders.h"
#include "lcd_colour.h"
#include "photo.h"

namespace {

constexpr uint16_t kWidth = 172, kHeight = 320;

std::vector<uint16_t> &canvas() {
  static std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  return cells;
}

const encoders::Bytes &file(int format) {
  static const std::vector<uint8_t> rgb = encoders::photo_rgb(kWidth, kHeight);
  static const encoders::Bytes png = [] {
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return encoders::png_rgba(kWidth, kHeight, rgba);
  }();
  static const encoders::Bytes jpeg = encoders::jpeg_rgb(kWidth, kHeight, rgb, 90, false);
  return format == 0 ? png : jpeg;
}

// Argument 0: format (0 PNG, 1 JPEG); argument 1: dither.
void BM_ReadImage(benchmark::State &state) {
  const encoders::Bytes &f = file(int(state.range(0)));
  Paint_NewImage(canvas().data(), kWidth, kHeight, 0, 0, 16);
  const IMAGE_PLACE place{0, 0, 0, 0, IMAGE_FIT_NONE, static_cast<IMAGE_DITHER>(state.range(1))};
  for (auto _ : state) {
    if (GUI_ReadImageData(f.data(), f.size(), &place) != 0) state.SkipWithError("decode failed");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadImage)->ArgNames({"jpeg", "dither"})->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

void BM_StbPlusRgb565(benchmark::State &state) {
  const encoders::Bytes &f = file(int(state.range(0)));
  uint16_t *cells = canvas().data();
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc *p = stbi_load_from_memory(f.data(), int(f.size()), &w, &h, &n, 3);
    for (int i = 0; i < w * h; ++i) {
      const stbi_uc *px = p + 3 * i;
      const uint16_t c = lcd_rgb565(px[0], px[1], px[2]);
      cells[i] = static_cast<uint16_t>(c << 8 | c >> 8);
    }
    stbi_image_free(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StbPlusRgb565)->ArgNames({"jpeg"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A photograph eight times the canvas each way (1376 x 2560) fitted into the canvas, beside
// stb_image only decoding it: the JPEG path decodes it at an eighth in the DCT.
const encoders::Bytes &large_jpeg() {
  static const encoders::Bytes file = encoders::jpeg_rgb(8 * kWidth, 8 * kHeight, encoders::photo_rgb(8 * kWidth, 8 * kHeight), 90, false);
  return file;
}

void BM_ReadLargeJpegFitted(benchmark::State &state) {
  const encoders::Bytes &f = large_jpeg();
  Paint_NewImage(canvas().data(), kWidth, kHeight, 0, 0, 16);
  const IMAGE_PLACE place{0, 0, 0, 0, IMAGE_FIT_INSIDE, IMAGE_DITHER_NONE};
  for (auto _ : state) {
    if (GUI_ReadImageData(f.data(), f.size(), &place) != 0) state.SkipWithError("decode failed");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadLargeJpegFitted)->Unit(benchmark::kMillisecond);

void BM_StbDecodeLargeJpeg(benchmark::State &state) {
  const encoders::Bytes &f = large_jpeg();
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc *p = stbi_load_from_memory(f.data(), int(f.size()), &w, &h, &n, 3);
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
}
BENCHMARK(BM_StbDecodeLargeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
