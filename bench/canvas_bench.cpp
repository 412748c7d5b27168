// The canvas's bulk paths on a 172 x 320 16-bit canvas, each beside memset or memcpy of the bytes
// it writes, so the ratio of the two shows what the per-pixel rules cost. The argument of the
// drawing cases is the rotation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GUI_Paint.h"
#include "image.h"

namespace {

constexpr uint16_t kWidth = 172, kHeight = 320;
constexpr size_t kCells = size_t{kWidth} * kHeight;
constexpr uint16_t kImageSide = 150;
constexpr uint16_t kColor = 0x1234;

std::vector<uint16_t> &canvas() {
  static std::vector<uint16_t> cells(kCells);
  return cells;
}

void make_current(uint16_t rotate) { Paint_NewImage(canvas().data(), kWidth, kHeight, rotate, 0, 16); }

const std::vector<unsigned char> &image() {
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> b(2 * size_t{kImageSide} * kImageSide);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7);
    return b;
  }();
  return bytes;
}

// Radius 80 in the middle of the canvas, whichever way it is turned: every point lies inside, so
// nothing is printed.
void draw_disc() {
  Paint_DrawCircle(Paint.Width / 2, Paint.Height / 2, 80, kColor, DOT_PIXEL_1X1, DRAW_FILL_FULL);
}

// The number of cells the filled circle paints, counted once on a cleared canvas.
size_t disc_cells() {
  make_current(0);
  Paint_Clear(0);
  draw_disc();
  size_t n = 0;
  for (uint16_t cell : canvas()) n += cell != 0;
  return n;
}

void set_bytes(benchmark::State &state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The argument is the colour: two different bytes, or two equal ones.
void BM_Clear(benchmark::State &state) {
  make_current(0);
  const auto color = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) {
    Paint_Clear(color);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * kCells);
}

void BM_ClearWindows(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    Paint_ClearWindows(0, 0, Paint.Width, Paint.Height, kColor);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * kCells);
}

void BM_FilledRectangle(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    // A 1 x 1 point paints the pixel above and left of it, so this covers every cell exactly.
    Paint_DrawRectangle(1, 1, Paint.Width, Paint.Height, kColor, DOT_PIXEL_1X1, DRAW_FILL_FULL);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * kCells);
}

void BM_MemsetCanvas(benchmark::State &state) {
  for (auto _ : state) {
    std::memset(canvas().data(), 0x12, 2 * kCells);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * kCells);
}

void BM_DrawImage(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    Paint_DrawImage(image().data(), 10, 20, kImageSide, kImageSide);
    benchmark::ClobberMemory();
  }
  set_bytes(state, image().size());
}

void BM_MemcpyImage(benchmark::State &state) {
  for (auto _ : state) {
    std::memcpy(canvas().data(), image().data(), image().size());
    benchmark::ClobberMemory();
  }
  set_bytes(state, image().size());
}

void BM_FilledCircle(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    draw_disc();
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * disc_cells());
}

// An icon at the top left, where it fits whole at every rotation.
void BM_DrawIcon(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    Paint_DrawImage(gImage_up, 0, 0, kImageSide, kImageSide);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * size_t{kImageSide} * kImageSide);
}

struct Line {
  uint16_t x0, y0, x1, y1;
};

// 1000 lines between random points of the logical area (the same ones every run), and the number
// of pixels they paint: one point per step along the longer side, plus one, and each point of
// size 1 a block of one column by two rows.
constexpr size_t kLines = 1000;
const std::vector<Line> &random_lines() {
  static const std::vector<Line> lines = [] {
    std::vector<Line> l;
    uint32_t seed = 12345;
    const auto next = [&seed](uint16_t below) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<uint16_t>((seed >> 8) % below);
    };
    for (size_t i = 0; i < kLines; ++i) l.push_back({next(kWidth), next(kWidth), next(kWidth), next(kWidth)});
    return l;
  }();
  return lines;
}

size_t line_pixels() {
  size_t pixels = 0;
  for (const Line &l : random_lines()) {
    pixels += 2 * (static_cast<size_t>(std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0))) + 1);
  }
  return pixels;
}

void BM_RandomLines(benchmark::State &state) {
  make_current(static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) {
    for (const Line &l : random_lines()) Paint_DrawLine(l.x0, l.y0, l.x1, l.y1, kColor, DOT_PIXEL_1X1, LINE_STYLE_SOLID);
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * line_pixels());
}

// The floor of the lines: as many single cells written by a plain loop.
void BM_PlainLinePixels(benchmark::State &state) {
  const size_t pixels = line_pixels();
  std::vector<uint16_t> &cells = canvas();
  for (auto _ : state) {
    // Scattered like the lines' pixels, one buffer row and one column apart.
    size_t cell = 0;
    for (size_t i = 0; i < pixels; ++i) {
      cells[cell] = kColor;
      cell += kWidth + 1;
      if (cell >= kCells) cell -= kCells;
    }
    benchmark::ClobberMemory();
  }
  set_bytes(state, 2 * pixels);
}

void BM_MemsetCircleCells(benchmark::State &state) {
  const size_t bytes = 2 * disc_cells();
  for (auto _ : state) {
    std::memset(canvas().data(), 0x12, bytes);
    benchmark::ClobberMemory();
  }
  set_bytes(state, bytes);
}

BENCHMARK(BM_MemsetCanvas);
BENCHMARK(BM_Clear)->Arg(kColor)->Arg(0xFFFF);
BENCHMARK(BM_ClearWindows)->DenseRange(0, 270, 90);
BENCHMARK(BM_FilledRectangle)->DenseRange(0, 270, 90);
BENCHMARK(BM_MemcpyImage);
BENCHMARK(BM_DrawImage)->DenseRange(0, 270, 90);
BENCHMARK(BM_DrawIcon)->DenseRange(0, 270, 90);
BENCHMARK(BM_MemsetCircleCells);
BENCHMARK(BM_FilledCircle)->DenseRange(0, 270, 90);
BENCHMARK(BM_PlainLinePixels);
BENCHMARK(BM_RandomLines)->DenseRange(0, 270, 90);

}  // namespace
