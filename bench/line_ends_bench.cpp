// How close thin smooth lines come to the exact area they cover, ours beside cairo's, in one run: a
// set of lines (several angles, ends at quarter-pixel positions, long and short) drawn with round and
// with flat ends, each pixel near them compared with the exact share of its square that the line
// covers. The counters are errors in levels of 255: end_max and end_mean over the pixels within a
// pixel of either end (and beyond it), edge_max and edge_mean over the rest of the pixels within a
// pixel and a half of the line. The argument is the width in tenths of a pixel.
//
// The exact share is worked out across each row of the square (the line's section of a row is an
// interval) and summed over 256 rows a pixel, which puts every horizontal edge here on a row's
// boundary: it is within a tenth of a level. Ours draws white on a black RGB565 canvas, where the
// 6-bit green field is the finest: each green value stands for the four or so alphas that blend to
// it, read as their middle, so up to 2 levels of a figure are the canvas's quantisation rather than
// the coverage. Cairo draws into an A8 surface, whose bytes are its coverage: its figures are those
// bytes put through the same blend and reading, beside (a8_...) the bytes themselves.
#include <cairo.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "GUI_Blend.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"

namespace {

constexpr int kWidth = 172, kHeight = 320, kCell = 16;

struct Line {
  double x0, y0, x1, y1;
};

// One line a cell, far enough from the next that no pixel near one is near another: eight angles,
// each with its start at every quarter-pixel position (and its end where its length takes it),
// then short lines at four of those positions.
const std::vector<Line> &lines() {
  static const std::vector<Line> all = [] {
    constexpr std::array<double, 8> kDegrees = {0, 9, 22.5, 30, 45, 63, 80, 90};
    std::vector<Line> out;
    const auto add = [&](double fx, double fy, double degrees, double length) {
      const int cell = static_cast<int>(out.size()), columns = kWidth / kCell;
      const double x = (cell % columns) * kCell + 3 + fx, y = (cell / columns) * kCell + 3 + fy;
      const double turn = degrees * std::numbers::pi / 180;
      out.push_back({x, y, x + length * std::cos(turn), y + length * std::sin(turn)});
    };
    for (const double degrees : kDegrees) {
      for (int i = 0; i < 16; ++i) add(i % 4 / 4.0, i / 4 / 4.0, degrees, 9.3);
    }
    for (const double degrees : kDegrees) {
      for (int i = 0; i < 4; ++i) add(i / 4.0, i % 2 / 4.0, degrees, 1.3);
    }
    return out;
  }();
  return all;
}

// The part of the row at height y within the line (round: within half of the segment; flat: in
// the rectangle over it), as [lo, hi]; empty when lo > hi.
struct Interval {
  double lo = 1, hi = 0;
  void include(double a, double b) {
    if (a > b) return;
    if (lo > hi) {
      lo = a;
      hi = b;
    } else {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
  }
};

Interval row_section(const Line &l, double half, bool round, double y) {
  Interval section;
  const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  // The rectangle's corners, in order round it; where the row crosses its edges.
  const double nx = -uy * half, ny = ux * half;
  const double cx[4] = {l.x0 + nx, l.x1 + nx, l.x1 - nx, l.x0 - nx}, cy[4] = {l.y0 + ny, l.y1 + ny, l.y1 - ny, l.y0 - ny};
  Interval rectangle;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if ((cy[i] <= y) == (cy[j] <= y)) continue;
    const double x = cx[i] + (y - cy[i]) * (cx[j] - cx[i]) / (cy[j] - cy[i]);
    rectangle.include(x, x);
  }
  section.include(rectangle.lo, rectangle.hi);
  if (round) {
    for (const auto &[x, yc] : {std::pair{l.x0, l.y0}, std::pair{l.x1, l.y1}}) {
      const double square = half * half - (y - yc) * (y - yc);
      if (square >= 0) section.include(x - std::sqrt(square), x + std::sqrt(square));
    }
  }
  return section;
}

// The share of the pixel square centred on (x, y) that the line covers.
double exact_coverage(const Line &l, double half, bool round, int x, int y) {
  constexpr int kRows = 256;
  double sum = 0;
  for (int k = 0; k < kRows; ++k) {
    const Interval s = row_section(l, half, round, y - 0.5 + (k + 0.5) / kRows);
    sum += std::max(0.0, std::min(s.hi, x + 0.5) - std::max(s.lo, x - 0.5));
  }
  return sum / kRows;
}

// The coverage in levels of every pixel of the canvas, row by row.
using Levels = std::vector<double>;

// The middle of the alphas that blend white over black to a green value.
double read_green(unsigned green) {
  static const std::array<double, 64> middle = [] {
    std::array<double, 64> first{}, last{}, out{};
    first.fill(256);
    for (int a = 0; a < 256; ++a) {
      const auto g = size_t(Paint_BlendColor(0, 0xFFFF, uint8_t(a)) >> 5 & 63);
      first[g] = std::min<double>(first[g], a);
      last[g] = a;
    }
    for (size_t g = 0; g < 64; ++g) out[g] = (first[g] + last[g]) / 2;
    return out;
  }();
  return middle[green];
}

Levels ours(double width, SMOOTH_CAP cap) {
  std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16);
  Paint_Clear(0);
  for (const Line &l : lines()) Paint_DrawSmoothLine(l.x0, l.y0, l.x1, l.y1, width, 0xFFFF, cap);
  Levels out;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.push_back(read_green(Paint_GetPixel(uint16_t(x), uint16_t(y)) >> 5 & 63));
  }
  return out;
}

struct A8 {
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, kWidth);
  std::vector<unsigned char> bytes = std::vector<unsigned char>(size_t(stride) * kHeight);
  cairo_surface_t *surface = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_A8, kWidth, kHeight, stride);
  cairo_t *cr = cairo_create(surface);
  A8() = default;
  A8(const A8 &) = delete;
  A8 &operator=(const A8 &) = delete;
  ~A8() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// Cairo samples pixels at their centres (x + 0.5), the canvas at whole coordinates: its lines are
// moved by half a pixel to cover the same pixels.
void cairo_lines(cairo_t *cr, double width, SMOOTH_CAP cap) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, cap == SMOOTH_CAP_ROUND ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  for (const Line &l : lines()) {
    cairo_new_path(cr);
    cairo_move_to(cr, l.x0 + 0.5, l.y0 + 0.5);
    cairo_line_to(cr, l.x1 + 0.5, l.y1 + 0.5);
    cairo_stroke(cr);
  }
}

Levels theirs(double width, SMOOTH_CAP cap) {
  A8 c;
  cairo_lines(c.cr, width, cap);
  cairo_surface_flush(c.surface);
  Levels out;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.push_back(c.bytes[size_t(y) * size_t(c.stride) + size_t(x)]);
  }
  return out;
}

struct Errors {
  double end_max = 0, end_sum = 0, edge_max = 0, edge_sum = 0;
  int end_pixels = 0, edge_pixels = 0;
};

Errors compare(const Levels &drawn, double width, SMOOTH_CAP cap) {
  Errors e;
  const double half = width / 2;
  for (const Line &l : lines()) {
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, length = std::hypot(dx, dy);
    const int x0 = int(std::floor(std::min(l.x0, l.x1) - half - 2)), x1 = int(std::ceil(std::max(l.x0, l.x1) + half + 2));
    const int y0 = int(std::floor(std::min(l.y0, l.y1) - half - 2)), y1 = int(std::ceil(std::max(l.y0, l.y1) + half + 2));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double along = ((x - l.x0) * dx + (y - l.y0) * dy) / length;
        const double across = std::abs(-(x - l.x0) * dy + (y - l.y0) * dx) / length;
        const double t = std::clamp(along, 0.0, length);
        if (std::hypot(along - t, across) > half + 1.5) continue;
        const double error = std::abs(drawn[size_t(y) * kWidth + size_t(x)] - 255 * exact_coverage(l, half, cap == SMOOTH_CAP_ROUND, x, y));
        if (along < 1 || along > length - 1) {
          e.end_max = std::max(e.end_max, error);
          e.end_sum += error;
          ++e.end_pixels;
        } else {
          e.edge_max = std::max(e.edge_max, error);
          e.edge_sum += error;
          ++e.edge_pixels;
        }
      }
    }
  }
  return e;
}

void report(benchmark::State &state, const Errors &e, const std::string &prefix = "") {
  state.counters[prefix + "end_max"] = e.end_max;
  state.counters[prefix + "end_mean"] = e.end_sum / e.end_pixels;
  state.counters[prefix + "edge_max"] = e.edge_max;
  state.counters[prefix + "edge_mean"] = e.edge_sum / e.edge_pixels;
}

SMOOTH_CAP cap_of(const benchmark::State &state) { return state.range(1) != 0 ? SMOOTH_CAP_ROUND : SMOOTH_CAP_FLAT; }

void BM_ThinLineEnds_Ours(benchmark::State &state) {
  const double width = double(state.range(0)) / 10;
  const SMOOTH_CAP cap = cap_of(state);
  const Levels drawn = ours(width, cap);
  std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16);
  for (auto _ : state) {
    for (const Line &l : lines()) Paint_DrawSmoothLine(l.x0, l.y0, l.x1, l.y1, width, 0xFFFF, cap);
    benchmark::ClobberMemory();
  }
  report(state, compare(drawn, width, cap));
}

void BM_ThinLineEnds_Cairo(benchmark::State &state) {
  const double width = double(state.range(0)) / 10;
  const SMOOTH_CAP cap = cap_of(state);
  const Levels drawn = theirs(width, cap);
  A8 c;
  for (auto _ : state) {
    cairo_lines(c.cr, width, cap);
    cairo_surface_flush(c.surface);
    benchmark::ClobberMemory();
  }
  Levels through_canvas;
  for (const double a : drawn) through_canvas.push_back(read_green(Paint_BlendColor(0, 0xFFFF, uint8_t(a)) >> 5 & 63));
  report(state, compare(through_canvas, width, cap));
  report(state, compare(drawn, width, cap), "a8_");
}

// Width 1, round and flat ends, then wider lines round.
void widths(benchmark::internal::Benchmark *b) {
  b->ArgNames({"width_tenths", "round"})->Args({10, 1})->Args({10, 0})->Args({15, 1})->Args({20, 1})->Args({30, 1});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ThinLineEnds_Ours)->Apply(widths);
BENCHMARK(BM_ThinLineEnds_Cairo)->Apply(widths);

}  // namespace
