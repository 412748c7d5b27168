// The row-wise drawing paths against the pixel-by-pixel ones they replace, on random inputs at every
// rotation and mirroring: blended rows against Paint_BlendPixel one pixel at a time, and rings, arcs
// and discs, which visit only their band and skip the distances of what is certainly covered or
// certainly not, against a reference that blends every pixel of the canvas at the shape's distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "GUI_Blend.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "coverage.h"

namespace {

// A canvas of random cells whose logical size is w x h at `rotate` and `mirror`.
struct Canvas {
  std::vector<uint16_t> cells;
  Canvas(uint16_t w, uint16_t h, uint16_t rotate, uint16_t mirror, uint16_t depth, uint32_t seed) {
    const bool upright = rotate == 0 || rotate == 180;
    const uint16_t bw = upright ? w : h, bh = upright ? h : w;
    cells.resize(size_t{bw} * bh);
    std::mt19937 random(seed);
    for (uint16_t &c : cells) c = static_cast<uint16_t>(random());
    Paint_NewImage(cells.data(), bw, bh, rotate, 0, depth);
    Paint_SetMirroring(static_cast<uint8_t>(mirror));
  }
};

// Every rotation and mirroring of a w x h logical canvas, at both depths.
void for_each_layout(const std::function<void(uint16_t rotate, uint16_t mirror, uint16_t depth, const std::string &)> &f) {
  for (const uint16_t depth : {16, 1}) {
    for (const uint16_t rotate : {0, 90, 180, 270}) {
      for (const uint16_t mirror : {MIRROR_NONE, MIRROR_HORIZONTAL, MIRROR_VERTICAL, MIRROR_ORIGIN}) {
        f(rotate, mirror, depth, "depth " + std::to_string(depth) + ", rotate " + std::to_string(rotate) + ", mirror " + std::to_string(mirror));
      }
    }
  }
}

TEST(BlendRow, ChangesWhatBlendingEachPixelWouldAtEveryRotationAndMirroring) {
  std::mt19937 random(5);
  // Rows short and long: across the buffer, runs of 16 or more are gathered, 256 at a time.
  for_each_layout([&](uint16_t rotate, uint16_t mirror, uint16_t depth, const std::string &layout) {
    for (int round = 0; round < 40; ++round) {
      const uint16_t kW = round % 4 == 0 ? 600 : 37, kH = 23;
      const auto x = static_cast<int32_t>(random() % (kW + 20)) - 10, y = static_cast<int32_t>(random() % (kH + 4)) - 2;
      const auto count = static_cast<uint32_t>(random() % (round % 4 == 0 ? 700 : 50));
      const auto color = static_cast<uint16_t>(random());
      std::vector<uint8_t> alpha(count);
      for (uint8_t &a : alpha) a = static_cast<uint8_t>(random() % 3 == 0 ? (random() % 2) * 255 : random());
      const uint32_t seed = random();
      Canvas rows(kW, kH, rotate, mirror, depth, seed);
      Paint_BlendRow(x, y, color, alpha.data(), count);
      Canvas pixels(kW, kH, rotate, mirror, depth, seed);
      for (uint32_t i = 0; i < count; ++i) Paint_BlendPixel(x + static_cast<int32_t>(i), y, color, alpha[i]);
      ASSERT_EQ(rows.cells, pixels.cells) << layout << ", row " << y << " from " << x << ", " << count << " pixels";
    }
  });
}

TEST(BlendRow, EveryFieldValueAtEveryAlphaBlendsByTheFormula) {
  // 64 colours whose fields run through every value (red and blue repeat at 32), over each other.
  std::vector<uint16_t> colours;
  for (unsigned i = 0; i < 64; ++i) colours.push_back(static_cast<uint16_t>((i % 32) << 11 | i << 5 | (31 - i % 32)));
  std::vector<uint16_t> cells(colours.size());
  std::vector<uint8_t> alpha(colours.size());
  Paint_NewImage(cells.data(), static_cast<uint16_t>(cells.size()), 1, 0, 0, 16);
  for (unsigned a = 0; a < 256; ++a) {
    std::fill(alpha.begin(), alpha.end(), static_cast<uint8_t>(a));
    for (const uint16_t over : colours) {
      for (size_t i = 0; i < colours.size(); ++i) cells[i] = static_cast<uint16_t>(colours[i] << 8 | colours[i] >> 8);
      Paint_BlendRow(0, 0, over, alpha.data(), static_cast<uint32_t>(alpha.size()));
      for (size_t i = 0; i < colours.size(); ++i) {
        ASSERT_EQ(Paint_GetPixel(static_cast<uint16_t>(i), 0), Paint_BlendColor(colours[i], over, static_cast<uint8_t>(a)))
            << colours[i] << " under " << over << " at alpha " << a;
      }
    }
  }
}

TEST(BlendRow, ACanvasWhoseLogicalSizeOutgrowsItsBufferGoesPixelByPixel) {
  // The logical size set behind Paint_NewImage: Paint_SetPixel warns and drops what falls outside.
  std::vector<uint16_t> rows(20 * 10, 0x1234), pixels = rows;
  const std::vector<uint8_t> alpha(30, 200);
  Paint_NewImage(rows.data(), 20, 10, 0, 0, 16);
  Paint.Width = 30;
  Paint_BlendRow(0, 4, 0xF800, alpha.data(), 30);
  Paint_NewImage(pixels.data(), 20, 10, 0, 0, 16);
  Paint.Width = 30;
  for (int32_t x = 0; x < 30; ++x) Paint_BlendPixel(x, 4, 0xF800, 200);
  EXPECT_EQ(rows, pixels);
}

// The arcs and rings as they were drawn before they visited only their band: each pixel of the
// canvas at its distance from the shape, blended one by one.
double ring_distance(double x, double y, double xc, double yc, double r, double half) {
  return std::abs(std::sqrt((x - xc) * (x - xc) + (y - yc) * (y - yc)) - r) - half;
}

std::function<double(double, double)> arc_distance(double xc, double yc, double r, double width, double start_deg,
                                                   double end_deg, SMOOTH_CAP cap) {
  constexpr double kPi = std::numbers::pi, kRadian = kPi / 180;
  const double start = std::fmod(std::fmod(start_deg, 360) + 360, 360) * kRadian;
  const double sweep = std::fmod(std::fmod(end_deg - start_deg, 360) + 360, 360) * kRadian;
  const double end = start + sweep, half = width / 2;
  const double sx = xc + r * std::cos(start), sy = yc + r * std::sin(start);
  const double ex = xc + r * std::cos(end), ey = yc + r * std::sin(end);
  const bool whole = end_deg - start_deg >= 360;
  return [=](double x, double y) {
    const double px = x - xc, py = y - yc, ring = ring_distance(x, y, xc, yc, r, half);
    if (whole) return ring;
    if (cap == SMOOTH_CAP_FLAT) {
      const double ds = px * std::sin(start) - py * std::cos(start), de = -px * std::sin(end) + py * std::cos(end);
      return std::max(ring, sweep <= kPi ? std::max(ds, de) : std::min(ds, de));
    }
    const double angle = std::fmod(std::atan2(py, px) - start + 4 * kPi, 2 * kPi);
    if (angle <= sweep) return ring;
    return std::min(std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy)), std::sqrt((x - ex) * (x - ex) + (y - ey) * (y - ey))) - half;
  };
}

void blend_everywhere(const std::function<double(double, double)> &distance, uint16_t color) {
  for (int32_t y = 0; y < Paint.Height; ++y) {
    for (int32_t x = 0; x < Paint.Width; ++x) {
      const double c = std::clamp(0.5 - distance(x, y), 0.0, 1.0);
      Paint_BlendPixel(x, y, color, static_cast<uint8_t>(std::lround(c * 255.0)));
    }
  }
}

TEST(SmoothBands, RingsAndArcsPaintWhatEveryPixelAtItsDistanceWould) {
  std::mt19937 random(9);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for_each_layout([&](uint16_t rotate, uint16_t mirror, uint16_t depth, const std::string &layout) {
    if (depth == 1) return;  // the band is the same at either depth; the rows are tested above
    constexpr uint16_t kW = 61, kH = 47;
    for (int round = 0; round < 24; ++round) {
      // Centres on and off the canvas, thin and thick rings, tiny ones, any angles either way round.
      const double xc = uniform(-15, kW + 15), yc = uniform(-15, kH + 15);
      const double r = round % 4 == 0 ? uniform(0, 3) : uniform(0, 40), width = round % 3 == 0 ? uniform(0.1, 1.5) : uniform(0.5, 12);
      // Sweeps near nothing and near a whole turn too, where flat cuts reach across the centre.
      const double start = uniform(-400, 400);
      const double end = round % 4 == 1 ? start + uniform(-5, 5) : round % 4 == 2 ? start + 360 - uniform(0, 90) : uniform(-400, 400);
      const auto color = static_cast<uint16_t>(random());
      const uint32_t seed = random();
      const std::string shape = layout + ", centre " + std::to_string(xc) + ", " + std::to_string(yc) + ", r " + std::to_string(r) + ", width " +
                                std::to_string(width) + ", " + std::to_string(start) + " to " + std::to_string(end);
      for (const SMOOTH_CAP cap : {SMOOTH_CAP_ROUND, SMOOTH_CAP_FLAT}) {
        Canvas drawn(kW, kH, rotate, mirror, depth, seed);
        Paint_DrawSmoothArc(xc, yc, r, width, start, end, color, cap);
        Canvas reference(kW, kH, rotate, mirror, depth, seed);
        blend_everywhere(arc_distance(xc, yc, r, width, start, end, cap), color);
        ASSERT_EQ(drawn.cells, reference.cells) << "arc, " << (cap == SMOOTH_CAP_FLAT ? "flat, " : "round, ") << shape;
      }
      Canvas drawn(kW, kH, rotate, mirror, depth, seed);
      Paint_DrawSmoothCircle(xc, yc, r, width, color);
      Canvas reference(kW, kH, rotate, mirror, depth, seed);
      blend_everywhere([&](double x, double y) { return ring_distance(x, y, xc, yc, r, width / 2); }, color);
      ASSERT_EQ(drawn.cells, reference.cells) << "ring, " << shape;
      Canvas filled(kW, kH, rotate, mirror, depth, seed);
      Paint_FillSmoothCircle(xc, yc, r, color);
      Canvas disc(kW, kH, rotate, mirror, depth, seed);
      blend_everywhere([&](double x, double y) { return std::sqrt((x - xc) * (x - xc) + (y - yc) * (y - yc)) - r; }, color);
      ASSERT_EQ(filled.cells, disc.cells) << "disc, " << shape;
    }
  });
}

TEST(SmoothBands, DiscsTooLargeForTheirSquaresPaintWhatEveryPixelAtItsDistanceWould) {
  // Where a square overflows, a pixel's distance is infinite and it stays as it was, however far
  // inside the disc it lies; where the sizes dwarf a pixel, the distances' rounding decides what is
  // covered, even inside; edges a billion pixels from their centre are still sharp.
  constexpr uint16_t kW = 23, kH = 19;
  const double discs[][3] = {{1e200, 10, 1e200}, {10, -1e300, 1e300}, {-1e155, 1e155, 1e156}, {0, 0, 1e152},
                             {1e149, 5, 1e149},  {1e17, 5, 1e17 + 12},  {-9e8, 10, 9e8 + 11.3}, {11, 9e8, 9e8 - 0.7}};
  for (const auto &d : discs) {
    Canvas filled(kW, kH, 0, MIRROR_NONE, 16, 7);
    Paint_FillSmoothCircle(d[0], d[1], d[2], 0x07E0);
    Canvas reference(kW, kH, 0, MIRROR_NONE, 16, 7);
    blend_everywhere([&](double x, double y) { return std::sqrt((x - d[0]) * (x - d[0]) + (y - d[1]) * (y - d[1])) - d[2]; }, 0x07E0);
    ASSERT_EQ(filled.cells, reference.cells) << "centre " << d[0] << ", " << d[1] << ", r " << d[2];
  }
}

TEST(SmoothBands, ArcsWhoseEndsRunThroughPixelCentresPaintWhatEveryPixelAtItsDistanceWould) {
  // Ends at multiples of 45 degrees from centres on a pixel, half-way between pixels and a hair off
  // one put pixel centres on an end ray or within rounding of it, where the side of the ray is decided
  // by the angle's own rounding; a centre a subnormal away from a pixel leaves products no precision.
  constexpr uint16_t kW = 41, kH = 37;
  const double centres[][2] = {{20, 18}, {20.5, 18.5}, {20, 18 + 1e-12}, {1e-310, 5e-320}, {-3e-320, 18}};
  for (const auto &c : centres) {
    for (int from = -8; from < 8; ++from) {
      for (const int sweep : {0, 45, 90, 135, 180, 225, 270, 315}) {
        const double start = from * 45.0, end = start + (from % 3 == 0 ? -sweep : sweep);
        for (const SMOOTH_CAP cap : {SMOOTH_CAP_ROUND, SMOOTH_CAP_FLAT}) {
          Canvas drawn(kW, kH, 0, MIRROR_NONE, 16, 3);
          Paint_DrawSmoothArc(c[0], c[1], 12, 5, start, end, 0xF800, cap);
          Canvas reference(kW, kH, 0, MIRROR_NONE, 16, 3);
          blend_everywhere(arc_distance(c[0], c[1], 12, 5, start, end, cap), 0xF800);
          ASSERT_EQ(drawn.cells, reference.cells) << "centre " << c[0] << ", " << c[1] << ", " << start << " to " << end << (cap == SMOOTH_CAP_FLAT ? ", flat" : ", round");
        }
      }
    }
  }
}

TEST(SmoothBands, AlphasRoundAsLroundDoesAtAndAroundEveryHalfStep) {
  // Each step's midpoint and the doubles either side of it, where a rounding that ties to even or
  // slips by an ulp gives a neighbouring level; and the ends of the range.
  const auto expected = [](double d) { return std::lround(std::clamp(0.5 - d, 0.0, 1.0) * 255.0); };
  for (int k = 0; k < 255; ++k) {
    double d = 0.5 - (k + 0.5) / 255;
    for (int i = 0; i < 64; ++i) d = std::nextafter(d, -1.0);
    for (int i = 0; i < 128; ++i, d = std::nextafter(d, 1.0)) ASSERT_EQ(smooth::alpha_at(d), expected(d)) << "d " << d;
  }
  for (const double d : {-1e300, -0.5, 0.0, 0.5, 1e300}) EXPECT_EQ(smooth::alpha_at(d), expected(d)) << "d " << d;
}

// FNV-1a of the canvas's cells.
uint64_t digest(const std::vector<uint16_t> &cells) {
  uint64_t h = 14695981039346656037u;
  for (const uint16_t c : cells) {
    for (const uint16_t byte : {uint16_t(c & 0xFF), uint16_t(c >> 8)}) h = (h ^ byte) * 1099511628211u;
  }
  return h;
}

TEST(SmoothLines, RandomLinesPaintThePixelsTheyAlwaysHave) {
  // Recorded from the first exact-coverage thin lines and the distance-drawn wide ones, before any
  // of the shortcuts taken since: a faster walk must paint the very same levels. Ends anywhere (on and off the canvas, on quarter pixels, a hair off an axis, a
  // point), every width up to a pixel's diagonal and exactly at it, wider lines, both ends, at a
  // turned canvas and at partial opacity too. Drawn from mt19937's own words, which every standard
  // library gives alike.
  struct Set {
    const char *name;
    double min_width, max_width;
    uint64_t expected;
  };
  const Set sets[] = {{"thin", 0.02, 1.4142135623730951, 16594965559498089363u}, {"wide", 1.4142135623730951, 9, 499182303916184023u}};
  for (const Set &set : sets) {
    std::mt19937 random(21);
    const auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (double(random()) / 4294967296.0); };
    const auto quarter = [&](double lo, double hi) { return std::floor(uniform(lo, hi) * 4) / 4; };
    constexpr uint16_t kW = 53, kH = 41;
    // A few lines to a canvas, so that later lines do not paint over what went wrong before; the
    // canvases' digests folded into one.
    uint64_t folded = 0;
    for (int group = 0; group < 240; ++group) {
      const bool turned = group % 2 == 1;
      Canvas canvas(kW, kH, turned ? 90 : 0, turned ? MIRROR_HORIZONTAL : MIRROR_NONE, 16, uint32_t(group));
      for (int n = 0; n < 25; ++n) {
        const int i = group * 25 + n;
        const bool on_quarters = i % 3 == 0;
        const auto coordinate = [&](double hi) { return on_quarters ? quarter(-4, hi + 4) : uniform(-4, hi + 4); };
        const double x0 = coordinate(kW), y0 = coordinate(kH);
        double x1 = i % 7 == 0 ? x0 + uniform(-3, 3) : coordinate(kW), y1 = i % 5 == 0 ? y0 + uniform(-3, 3) : coordinate(kH);
        if (i % 11 == 0) x1 = x0 + (i % 2 ? 1e-9 : 0);
        if (i % 13 == 0) y1 = y0 + (i % 2 ? 1e-9 : 0);
        if (i % 97 == 0) x1 = x0, y1 = y0;
        const double width = i % 17 == 0 ? set.max_width : uniform(set.min_width, set.max_width);
        Paint_SetSmoothOpacity(i % 4 == 0 ? uint8_t(random()) : 255);
        Paint_DrawSmoothLine(x0, y0, x1, y1, width, static_cast<uint16_t>(random()), i % 2 ? SMOOTH_CAP_ROUND : SMOOTH_CAP_FLAT);
      }
      folded = folded * 31 + digest(canvas.cells);
    }
    Paint_SetSmoothOpacity(255);
    EXPECT_EQ(folded, set.expected) << set.name;
  }
}

}  // namespace
