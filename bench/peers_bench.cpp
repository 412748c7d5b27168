// Smooth shapes and 16-pixel antialiased text on a 172 x 320 RGB565 canvas beside cairo drawing the
// same ones on an RGB16_565 image surface of that size, in one run: read the ratio of each _Ours
// case to its _Cairo one. Cairo samples pixels at their centres (x + 0.5), the canvas at whole
// coordinates, so cairo's shapes are moved by half a pixel to cover the same pixels. The text is
// DejaVu Sans at 16 pixels for both (FontSans16 is made from it).
#include <cairo.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "instructions.h"
#include "ufonts.h"

namespace {

constexpr int kWidth = 172, kHeight = 320;
// Full red and blue with no green in 5-6-5, the same magenta that Cairo sets with (1, 0, 1), so
// both sides blend one colour.
constexpr uint16_t kColour = 0xF81F;

// Angles are in degrees; the cairo cases multiply them by kRadian. Rings and discs use only the
// centre and radius.
struct Arc {
  double x, y, r, start, sweep;
};

// The fixed seed repeats the same shapes in each run. Centres fall anywhere on the canvas, so a
// radius of up to 60 pushes many shapes over an edge and clipping is part of the work.
std::vector<Arc> random_arcs(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), r(10, 60), start(0, 360), sweep(30, 300);
  std::vector<Arc> arcs;
  for (int i = 0; i < count; ++i) arcs.push_back({x(random), y(random), r(random), start(random), sweep(random)});
  return arcs;
}

// Built on the first call and then kept, so both cases of a pair draw identical shapes.
const std::vector<Arc> &arcs() {
  static const std::vector<Arc> all = random_arcs(200, 26);
  return all;
}

struct Line {
  double x0, y0, x1, y1;
};

const std::vector<Line> &lines() {
  static const std::vector<Line> all = [] {
    // The braces below evaluate left to right, which fixes the order in which the coordinates are
    // drawn from the generator.
    std::mt19937 random(16);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<Line> out;
    for (int i = 0; i < 1000; ++i) out.push_back({double(x(random)), double(y(random)), double(x(random)), double(y(random))});
    return out;
  }();
  return all;
}

std::vector<uint16_t> &cells() {
  static std::vector<uint16_t> canvas(size_t{kWidth} * kHeight);
  return canvas;
}

// Our canvas and cairo's surface, each over its own buffer.
void ours(benchmark::State &state, const std::function<void()> &draw) {
  Paint_NewImage(cells().data(), kWidth, kHeight, 0, 0, 16);
  Paint_Clear(0);
  // Nothing is cleared between iterations, here or in theirs(), so later passes blend over the
  // pixels of earlier ones.
  for (auto _ : state) {
    draw();
    // Makes the compiler assume the pixels are read, so it cannot drop the writes.
    benchmark::ClobberMemory();
  }
  bench_counters::count_instructions(state, draw);
}

// The surface draws straight into `pixels` without owning it, so the vector must neither be
// resized nor go away while the surface lives.
struct Cairo {
  std::vector<unsigned char> pixels;
  cairo_surface_t *surface;
  cairo_t *cr;
  // The stride is in bytes: 172 pixels x 2 = 344, already a multiple of 4, giving 344 x 320 =
  // 110080 bytes. The vector starts zeroed, which is black like Paint_Clear(0).
  Cairo() : pixels(size_t(cairo_format_stride_for_width(CAIRO_FORMAT_RGB16_565, kWidth)) * kHeight) {
    surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB16_565, kWidth, kHeight,
                                                  cairo_format_stride_for_width(CAIRO_FORMAT_RGB16_565, kWidth));
    cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 1);
  }
  ~Cairo() {
    // Members are destroyed after this body, so the buffer outlives both the context and the
    // surface.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void theirs(benchmark::State &state, const std::function<void(cairo_t *)> &draw) {
  Cairo c;
  const auto once = [&] {
    draw(c.cr);
    // Completes any drawing cairo still has pending, so that its cost falls inside the measured
    // call.
    cairo_surface_flush(c.surface);
  };
  for (auto _ : state) {
    once();
    benchmark::ClobberMemory();
  }
  bench_counters::count_instructions(state, once);
}

constexpr double kRadian = std::numbers::pi / 180;

void BM_Arcs200Width6_Ours(benchmark::State &state) {
  ours(state, [] {
    for (const Arc &a : arcs()) Paint_DrawSmoothArc(a.x, a.y, a.r, 6, a.start, a.start + a.sweep, kColour, SMOOTH_CAP_ROUND);
  });
}
void BM_Arcs200Width6_Cairo(benchmark::State &state) {
  theirs(state, [](cairo_t *cr) {
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Arc &a : arcs()) {
      // cairo_arc adds a line from the current point if there is one; an empty path keeps the arcs
      // apart.
      cairo_new_path(cr);
      // The end may pass a full turn: start 350 with sweep 100 ends at 450 degrees. Cairo accepts
      // that, as it only adjusts an end smaller than the start.
      cairo_arc(cr, a.x + 0.5, a.y + 0.5, a.r, a.start * kRadian, (a.start + a.sweep) * kRadian);
      cairo_stroke(cr);
    }
  });
}
BENCHMARK(BM_Arcs200Width6_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Arcs200Width6_Cairo)->Unit(benchmark::kMicrosecond);

void BM_Rings200Width6_Ours(benchmark::State &state) {
  ours(state, [] {
    for (const Arc &a : arcs()) Paint_DrawSmoothCircle(a.x, a.y, a.r, 6, kColour);
  });
}
void BM_Rings200Width6_Cairo(benchmark::State &state) {
  theirs(state, [](cairo_t *cr) {
    cairo_set_line_width(cr, 6);
    for (const Arc &a : arcs()) {
      cairo_new_path(cr);
      cairo_arc(cr, a.x + 0.5, a.y + 0.5, a.r, 0, 2 * std::numbers::pi);
      cairo_stroke(cr);
    }
  });
}
BENCHMARK(BM_Rings200Width6_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rings200Width6_Cairo)->Unit(benchmark::kMicrosecond);

void BM_Discs200_Ours(benchmark::State &state) {
  ours(state, [] {
    for (const Arc &a : arcs()) Paint_FillSmoothCircle(a.x, a.y, a.r, kColour);
  });
}
void BM_Discs200_Cairo(benchmark::State &state) {
  theirs(state, [](cairo_t *cr) {
    for (const Arc &a : arcs()) {
      cairo_new_path(cr);
      cairo_arc(cr, a.x + 0.5, a.y + 0.5, a.r, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  });
}
BENCHMARK(BM_Discs200_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Discs200_Cairo)->Unit(benchmark::kMicrosecond);

void BM_Lines1000Width1_Ours(benchmark::State &state) {
  ours(state, [] {
    for (const Line &l : lines()) Paint_DrawSmoothLine(l.x0, l.y0, l.x1, l.y1, 1, kColour, SMOOTH_CAP_ROUND);
  });
}
void BM_Lines1000Width1_Cairo(benchmark::State &state) {
  theirs(state, [](cairo_t *cr) {
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Line &l : lines()) {
      cairo_new_path(cr);
      cairo_move_to(cr, l.x0 + 0.5, l.y0 + 0.5);
      cairo_line_to(cr, l.x1 + 0.5, l.y1 + 0.5);
      cairo_stroke(cr);
    }
  });
}
BENCHMARK(BM_Lines1000Width1_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lines1000Width1_Cairo)->Unit(benchmark::kMicrosecond);

// A screen of 16-pixel text over the canvas: lines of mixed letters, digits and punctuation, one
// under the other at the font's line height, as much of each as fits the width.
const std::vector<std::string> &text_lines() {
  static const std::vector<std::string> all = [] {
    const std::string words = "The quick brown fox jumps over the lazy dog; 0123456789 (Sphinx of black quartz, judge my vow!) ";
    std::vector<std::string> out;
    // Only whole lines count: a line height of 20 would give 16 lines, and one of 19 also 16,
    // leaving 16 rows empty.
    for (int i = 0; (i + 1) * FontSans16.line_height <= kHeight; ++i) {
      std::string line;
      for (size_t k = 0;; ++k) {
        line.push_back(words[(size_t(i) * 7 + k) % words.size()]);
        // The line grows until it measures wider than the canvas, then loses the character that
        // overflowed; a line of exactly 172 pixels is kept.
        if (Paint_TextWidth(line.c_str(), &FontSans16) > kWidth) break;
      }
      line.pop_back();
      out.push_back(line);
    }
    return out;
  }();
  return all;
}

void BM_TextScreenSans16_Ours(benchmark::State &state) {
  ours(state, [] {
    int top = 0;
    for (const std::string &line : text_lines()) {
      Paint_DrawText(0, top, line.c_str(), &FontSans16, 0xFFFF, kColour);
      top += FontSans16.line_height;
    }
  });
  state.counters["lines"] = static_cast<double>(text_lines().size());
}
void BM_TextScreenSans16_Cairo(benchmark::State &state) {
  theirs(state, [](cairo_t *cr) {
    // The font is selected within the draw, so each iteration pays for the selection and whatever
    // lookup it causes.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    // Cairo places text by its baseline while Paint_DrawText is given the top of the line, so the
    // first baseline lies one ascent down.
    double baseline = FontSans16.ascent;
    for (const std::string &line : text_lines()) {
      // cairo_show_text leaves the current point after the last glyph, so each line has to be
      // placed anew.
      cairo_move_to(cr, 0, baseline);
      cairo_show_text(cr, line.c_str());
      baseline += FontSans16.line_height;
    }
  });
}
BENCHMARK(BM_TextScreenSans16_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextScreenSans16_Cairo)->Unit(benchmark::kMicrosecond);

}  // namespace
