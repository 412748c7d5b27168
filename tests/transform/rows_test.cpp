// Scaled and rotated drawing, now written a row at a time, against the pixel-by-pixel drawing it
// replaces: random images, sizes, angles, pivots, filters and transparent colours on canvases at
// every rotation and mirroring. The reference maps each canvas pixel back into the image and sets
// it through Paint_SetPixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "GUI_Transform.h"

namespace {

// Draws the same scaled or rotated image twice, once with the library and once with a plain
// per-pixel reference, and requires the two canvas buffers to be equal cell for cell. The
// reference builds an inverse matrix from canvas to image, limits the work to a clipped box of
// canvas pixels, and samples the image at each pixel centre. Both drawings go through the global
// Paint state, so the canvas has to be set up before each draw, and the reference takes its
// clipping limits from there too.
struct Image {
  std::vector<unsigned char> bytes;
  int32_t width, height;
  uint16_t at(int32_t i, int32_t j) const {
    // Two bytes a pixel, low byte first, rows without padding: in an image 5 wide, pixel (2, 1)
    // starts at byte 14. Nothing is checked here, so callers pass indices inside the image.
    const size_t k = 2 * (size_t(j) * size_t(width) + size_t(i));
    return uint16_t(bytes[k] | bytes[k + 1] << 8);
  }
};

// The neighbours of coordinate t among `size` pixel centres, and the second's weight in 1/256.
void neighbours(double t, int32_t size, int32_t &a, int32_t &b, uint32_t &w) {
  // Pixel i has its centre at i + 0.5. For t = 0.75, f is 0.25, giving pixels 0 and 1 with weight
  // 64 for the second. For t = 0.25, f is -0.25, and both neighbours clamp to pixel 0, which
  // repeats the edge.
  const double f = t - 0.5, whole = std::floor(f);
  const auto i = int32_t(whole);
  w = uint32_t(std::lround((f - whole) * 256));
  // A fraction within 1/512 of the next pixel rounds up to the full 256, so that pixel is taken
  // alone: f = 2.999 gives pixel 3 for both neighbours, weight 0, if the image is that wide.
  if (w == 256) {
    a = b = std::min(i + 1, size - 1);
    w = 0;
  } else {
    a = std::max(i, 0);
    b = std::min(i + 1, size - 1);
  }
}

// Canvas pixel (x, y) from image point u = ux cx + uy cy + u0, v likewise, at the pixel's centre.
void reference(const Image &im, const double (&m)[6], int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool bilinear, int32_t key) {
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      const double u = m[0] * cx + m[1] * cy + m[2], v = m[3] * cx + m[4] * cy + m[5];
      // Written as a negated test so that a NaN coordinate is skipped as well. What passes is
      // inside the image, so the truncation for the nearest filter gives a valid index.
      if (!(u >= 0 && v >= 0 && u < im.width && v < im.height)) continue;
      uint16_t color = 0;
      if (!bilinear) {
        color = im.at(int32_t(u), int32_t(v));
        if (int32_t(color) == key) continue;
      } else {
        int32_t i0, i1, j0, j1;
        uint32_t wu, wv;
        neighbours(u, im.width, i0, i1, wu);
        neighbours(v, im.height, j0, j1, wv);
        const int32_t is[4] = {i0, i1, i0, i1}, js[4] = {j0, j0, j1, j1};
        // The weights add up to 65536. With wu = 64 and wv = 128 they are 24576, 8192, 24576 and
        // 8192.
        const uint32_t ws[4] = {(256 - wu) * (256 - wv), wu * (256 - wv), (256 - wu) * wv, wu * wv};
        uint32_t r = 0, g = 0, b = 0, total = 0;
        for (int k = 0; k < 4; ++k) {
          const uint16_t c = im.at(is[k], js[k]);
          // A neighbour in the key colour is left out of the total too, so it does not tint the
          // mix.
          if (ws[k] == 0 || int32_t(c) == key) continue;
          // The largest sum is 63 * 65536 = 4128768, well within 32 bits.
          r += ws[k] * (c >> 11), g += ws[k] * ((c >> 5) & 0x3F), b += ws[k] * (c & 0x1F), total += ws[k];
        }
        // The pixel stays undrawn when the key colour holds half the weight or more. This also
        // keeps the divisor below from being zero.
        if (total <= 32768) continue;
        // Each field is divided by the weight that was counted, rounding to nearest. Reds 0 and 31
        // mixed 3:1 sum to 507904; adding 32768 and dividing by 65536 gives 8.
        color = uint16_t((r + total / 2) / total << 11 | (g + total / 2) / total << 5 | (b + total / 2) / total);
      }
      Paint_SetPixel(uint16_t(x), uint16_t(y), color);
    }
  }
}

void clipped(double lo, double hi, int32_t limit, int32_t &first, int32_t &end) {
  // Rounds outwards to a half-open range and clamps while still in double, because converting an
  // out-of-range double to int32_t is undefined. With limit 41, -3.2 to 10.4 becomes 0 to 11, and
  // 50 to 60 becomes the empty range 41 to 41.
  first = int32_t(std::clamp(std::floor(lo), 0.0, double(limit)));
  end = int32_t(std::clamp(std::ceil(hi), 0.0, double(limit)));
}

void reference_scaled(const Image &im, int32_t xs, int32_t ys, uint16_t w, uint16_t h, bool bilinear, int32_t key) {
  // Image pixels per canvas pixel, so w and h must not be 0. An image 10 wide drawn 20 wide from
  // xs = 4 has sx = 0.5, and canvas column 6, centre 6.5, maps to u = 1.25.
  const double sx = double(im.width) / w, sy = double(im.height) / h;
  const double m[6] = {sx, 0, -double(xs) * sx, 0, sy, -double(ys) * sy};
  int32_t x0, x1, y0, y1;
  clipped(xs, double(xs) + w, Paint.Width, x0, x1);
  clipped(ys, double(ys) + h, Paint.Height, y0, y1);
  reference(im, m, x0, x1, y0, y1, bilinear, key);
}

void reference_rotated(const Image &im, double pu, double pv, double px, double py, double angle, double scale, bool bilinear, int32_t key) {
  // fmod keeps the sign, so a negative remainder is moved up by a full turn: -90 becomes 270.
  double turn = std::fmod(angle, 360);
  if (turn < 0) turn += 360;
  double c = std::cos(turn * std::numbers::pi / 180), s = std::sin(turn * std::numbers::pi / 180);
  // cos and sin of a rounded pi miss 0 by a tiny amount, enough to push a sample across a pixel
  // border. Quarter turns therefore take exact values.
  if (turn == 0 || turn == 90 || turn == 180 || turn == 270) {
    const int q = int(turn) / 90;
    c = std::array<double, 4>{1, 0, -1, 0}[size_t(q)];
    s = std::array<double, 4>{0, 1, 0, -1}[size_t(q)];
  }
  // The inverse of the drawing: move (px, py) to the origin, turn back, divide by the scale, add
  // (pu, pv). At 90 degrees and scale 1 this is u = pu + cy - py and v = pv - (cx - px).
  const double m[6] = {c / scale, s / scale, pu - (c * px + s * py) / scale, -s / scale, c / scale, pv - (-s * px + c * py) / scale};
  double lx = INFINITY, hx = -INFINITY, ly = INFINITY, hy = -INFINITY;
  // Maps the four image corners forward onto the canvas to get the box around the turned image.
  // Pixels in the box but outside the image are rejected in reference.
  for (const double u : {0.0, double(im.width)}) {
    for (const double v : {0.0, double(im.height)}) {
      const double du = (u - pu) * scale, dv = (v - pv) * scale;
      const double x = px + c * du - s * dv, y = py + s * du + c * dv;
      lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    }
  }
  int32_t x0, x1, y0, y1;
  clipped(lx, hx, Paint.Width, x0, x1);
  clipped(ly, hy, Paint.Height, y0, y1);
  reference(im, m, x0, x1, y0, y1, bilinear, key);
}

TEST(TransformRows, ScaledAndRotatedDrawsSetWhatPixelByPixelDrawingDid) {
  // The fixed seed repeats the same sequence of cases on each run, so a reported layout and round
  // can be found again.
  std::mt19937 random(11);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto below = [&](uint32_t n) { return random() % n; };
  constexpr uint16_t kW = 41, kH = 29;
  for (const uint16_t depth : {16, 1}) {
    for (const uint16_t rotate : {0, 90, 180, 270}) {
      for (const uint16_t mirror : {MIRROR_NONE, MIRROR_HORIZONTAL, MIRROR_VERTICAL, MIRROR_ORIGIN}) {
        for (int round = 0; round < 10; ++round) {
          Image im{{}, int32_t(1 + below(30)), int32_t(1 + below(30))};
          // Few colours, so that the transparent one is often there.
          for (int32_t k = 0; k < 2 * im.width * im.height; ++k) im.bytes.push_back(static_cast<unsigned char>(below(3) * 0x55));
          // Taking the key from the image's own first pixel guarantees that it occurs at least
          // once.
          const int32_t key = below(2) ? TRANSFORM_OPAQUE : im.at(0, 0);
          const bool bilinear = below(2) != 0;
          const TRANSFORM_FILTER filter = bilinear ? TRANSFORM_BILINEAR : TRANSFORM_NEAREST;
          const bool upright = rotate == 0 || rotate == 180;
          // Buffer dimensions, swapped at 90 and 270: 41 x 29 when upright, 29 x 41 otherwise.
          const uint16_t bw = upright ? kW : kH, bh = upright ? kH : kW;
          std::vector<uint16_t> background(size_t{bw} * bh);
          // Both draws start from the same random cells, so a pixel written by one and left alone
          // by the other shows up as a difference.
          for (uint16_t &c : background) c = uint16_t(random());
          const auto on_canvas = [&](std::vector<uint16_t> &cells, const std::function<void()> &draw) {
            // The copy comes first because it may reallocate the vector, and Paint_NewImage is
            // given its data pointer.
            cells = background;
            Paint_NewImage(cells.data(), bw, bh, rotate, 0, depth);
            Paint_SetMirroring(uint8_t(mirror));
            draw();
          };
          const std::string layout = "depth " + std::to_string(depth) + ", rotate " + std::to_string(rotate) + ", mirror " +
                                     std::to_string(mirror) + ", round " + std::to_string(round);
          std::vector<uint16_t> got, want;
          // Positions from -20 to 39 across and -20 to 29 down, with sizes up to 60, let images
          // overhang the canvas edges or miss it entirely.
          const auto xs = int32_t(below(60)) - 20, ys = int32_t(below(50)) - 20;
          const auto w = uint16_t(1 + below(60)), h = uint16_t(1 + below(60));
          on_canvas(got, [&] { Paint_DrawImageScaled(im.bytes.data(), uint16_t(im.width), uint16_t(im.height), xs, ys, w, h, filter, key); });
          on_canvas(want, [&] { reference_scaled(im, xs, ys, w, h, bilinear, key); });
          ASSERT_EQ(got, want) << "scaled, " << layout;
          const double pu = uniform(-5, 35), pv = uniform(-5, 35), px = uniform(-10, 50), py = uniform(-10, 40);
          // About one round in four uses a multiple of 90 from 0 to 360, which reaches the exact
          // quarter turns that a random real angle would hardly ever hit.
          const double angle = below(4) == 0 ? 90.0 * below(5) : uniform(-720, 720), scale = uniform(0.2, 3);
          on_canvas(got, [&] { Paint_DrawImageRotated(im.bytes.data(), uint16_t(im.width), uint16_t(im.height), pu, pv, px, py, angle, scale, filter, key); });
          on_canvas(want, [&] { reference_rotated(im, pu, pv, px, py, angle, scale, bilinear, key); });
          ASSERT_EQ(got, want) << "rotated by " << angle << ", " << layout;
        }
      }
    }
  }
}

// Opaque images of colours at the fields' extremes (where the sums of a mix are largest), at sizes
// that take each way a scaled or turned draw has: rows mixed across and down, widths of one and
// two, downscales that read many more columns than they draw, edges repeated.
TEST(TransformRows, OpaqueDrawsAtTheFieldsExtremesSetWhatPixelByPixelDrawingDid) {
  // One image size for two draws: xs, ys, w and h place the scaled one, angle and scale serve the
  // rotated one.
  struct Case {
    int32_t width, height;
    int32_t xs, ys;
    uint16_t w, h;
    double angle, scale;
  };
  constexpr Case kCases[] = {
      {160, 300, 0, 0, 172, 320, 30, 1},  {2, 2, -3, -5, 60, 61, 45, 9.5},  {1, 7, 0, 0, 20, 30, -73.5, 2.5},
      {2, 1, 3, 0, 31, 9, 180, 3},        {99, 17, 2, 1, 11, 5, 91, 0.3},   {40, 40, -7, 0, 13, 90, 270, 0.7},
      {7, 9, 0, 0, 7, 9, 0, 1},           {25, 3, 1, -2, 50, 400, 359.9, 1.9},
  };
  // Each colour has its 5, 6 and 5 bit fields at either 0 or their maximum.
  constexpr uint16_t kExtremes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0xF81F, 0x07FF};
  std::mt19937 random(5);
  for (const Case &c : kCases) {
    Image im{{}, c.width, c.height};
    for (int32_t k = 0; k < c.width * c.height; ++k) {
      // Roughly a third of the pixels get a random colour instead of an extreme one.
      const auto color = uint16_t(random() % 3 == 0 ? random() : kExtremes[random() % std::size(kExtremes)]);
      im.bytes.push_back(static_cast<unsigned char>(color & 0xFF));
      im.bytes.push_back(static_cast<unsigned char>(color >> 8));
    }
    for (const uint16_t rotate : {0, 90}) {
      for (const uint16_t mirror : {MIRROR_NONE, MIRROR_ORIGIN}) {
        const uint16_t bw = rotate == 0 ? 172 : 320, bh = rotate == 0 ? 320 : 172;
        const auto on_canvas = [&](std::vector<uint16_t> &cells, const std::function<void()> &draw) {
          cells.assign(size_t{bw} * bh, 0x1234);
          Paint_NewImage(cells.data(), bw, bh, rotate, 0, 16);
          Paint_SetMirroring(uint8_t(mirror));
          draw();
        };
        const std::string layout = std::to_string(c.width) + " x " + std::to_string(c.height) + ", rotate " +
                                   std::to_string(rotate) + ", mirror " + std::to_string(mirror);
        std::vector<uint16_t> got, want;
        const auto w = uint16_t(c.width), h = uint16_t(c.height);
        on_canvas(got, [&] { Paint_DrawImageScaled(im.bytes.data(), w, h, c.xs, c.ys, c.w, c.h, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE); });
        on_canvas(want, [&] { reference_scaled(im, c.xs, c.ys, c.w, c.h, true, TRANSFORM_OPAQUE); });
        ASSERT_EQ(got, want) << "scaled to " << c.w << " x " << c.h << ", " << layout;
        // The pivot, halfway across and a third of the way down the image, lands on the same
        // canvas point in all cases.
        const double pu = c.width / 2.0, pv = c.height / 3.0, px = 70.5, py = 101;
        on_canvas(got, [&] { Paint_DrawImageRotated(im.bytes.data(), w, h, pu, pv, px, py, c.angle, c.scale, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE); });
        on_canvas(want, [&] { reference_rotated(im, pu, pv, px, py, c.angle, c.scale, true, TRANSFORM_OPAQUE); });
        ASSERT_EQ(got, want) << "rotated by " << c.angle << ", " << layout;
      }
    }
  }
}

}  // namespace
