// Signed distance to alpha, and the clipped row-by-row walk that every smooth shape paints with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GUI_Blend.h"
#include "GUI_Paint.h"

namespace smooth {

// sqrt(x^2 + y^2) without std::hypot's care for overflow, which costs several times more in the
// per-pixel distances; sizes near the limits of a double are out of reach of a canvas anyway.
inline double length(double x, double y) { return std::sqrt(x * x + y * y); }

// round(255 * clamp(0.5 - d, 0, 1)), halves up, as std::lround gives it without its call into libm.
// For x from 0.5 on, x + 0.5 truncates to lround(x): where the sum stays in x's binade it is exact
// (a multiple of x's spacing), and where it crosses into the next, at 2^k, it lies below 2^k + 0.5.
// Below 0.5 the sum can round up to 1 (from 0.5 less an ulp) where lround is 0: hence the test,
// which is what the incorrect-rounding check cannot see.
inline uint8_t alpha_at(double d) {
  const double x = std::clamp(0.5 - d, 0.0, 1.0) * 255.0;
  return x < 0.5 ? 0 : static_cast<uint8_t>(x + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Paint_SetSmoothOpacity's setting.
extern uint8_t opacity;

inline uint8_t with_opacity(uint8_t alpha, uint8_t level = opacity) {
  return level == 255 ? alpha : static_cast<uint8_t>((alpha * level + 127) / 255);
}

inline bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// No columns known to stay untouched.
struct NoHole {
  void operator()(double, double &, double &) const {}
};

// For each row y from the bottom of ylo to the top of yhi on the canvas, asks span(y, xlo, xhi) for
// the columns that may be touched (as doubles) and hole(y, hlo, hhi) for columns strictly between
// which nothing is (none unless set), and paints each pixel of the rest, clipped to the canvas, at
// distance(x, y), a row at a time. Pixels at distance 0.5 or more are left alone. solid(y, slo, shi)
// gives columns strictly between which every pixel is at distance -0.499 or less (alpha 255 before
// the opacity), painted without asking their distance; it must not meet the hole.
template <class Span, class Distance, class Hole = NoHole, class Solid = NoHole>
void paint(double ylo, double yhi, Span span, Distance distance, uint16_t color, Hole hole = {}, Solid solid = {}) {
  const double rows = Paint.Height, columns = Paint.Width;
  // Clamped before the conversion, which huge values would overflow.
  const auto y0 = static_cast<int32_t>(std::clamp(std::floor(ylo), 0.0, rows));
  const auto y1 = static_cast<int32_t>(std::clamp(std::ceil(yhi), -1.0, rows - 1));
  // Kept between calls: many shapes are a few short rows, where a row of their own would cost more
  // than the pixels.
  thread_local std::vector<uint8_t> row;
  if (row.size() < Paint.Width) row.resize(Paint.Width);
  // Held here: the row's stores could otherwise be the opacity's or the row's own pointer, read
  // again after each.
  uint8_t *const alpha = row.data();
  const uint8_t level = opacity, covered = with_opacity(255, level);
  int32_t s0 = 0, s1 = -1;  // the row's solid columns
  const auto run = [&](int32_t y, int32_t from, int32_t to) {
    const auto at = [&](int32_t x) -> uint8_t & { return alpha[x - from]; };
    int32_t x = from;
    for (; x <= to && x < s0; ++x) at(x) = with_opacity(alpha_at(distance(double(x), double(y))), level);
    // Most rows have no solid part: no call to fill an empty one.
    if (const int32_t solid_to = std::min(to, s1); x <= solid_to) {
      std::fill(&at(x), &at(solid_to) + 1, covered);
      x = solid_to + 1;
    }
    for (; x <= to; ++x) at(x) = with_opacity(alpha_at(distance(double(x), double(y))), level);
    // Pixels at alpha 0 are left as they are: the row's ends, where a span reaches past its
    // shape, are not blended at all.
    int32_t first = from, last = to;
    while (first <= last && at(first) == 0) ++first;
    while (last > first && at(last) == 0) --last;
    if (first <= last) Paint_BlendRow(first, y, color, &at(first), static_cast<uint32_t>(last - first + 1));
  };
  for (int32_t y = y0; y <= y1; ++y) {
    double xlo = 0, xhi = -1;
    span(double(y), xlo, xhi);
    if (!(xlo <= xhi)) continue;
    const auto x0 = static_cast<int32_t>(std::clamp(std::floor(xlo), 0.0, columns));
    const auto x1 = static_cast<int32_t>(std::clamp(std::ceil(xhi), -1.0, columns - 1));
    double slo = 0, shi = -1;
    solid(double(y), slo, shi);
    s0 = slo < shi ? static_cast<int32_t>(std::clamp(std::floor(slo) + 1, 0.0, columns)) : 0;
    s1 = slo < shi ? static_cast<int32_t>(std::clamp(std::ceil(shi) - 1, -1.0, columns - 1)) : -1;
    double hlo = 0, hhi = -1;
    hole(double(y), hlo, hhi);
    if (!(hlo < hhi)) {
      run(y, x0, x1);
      continue;
    }
    // Columns strictly inside (hlo, hhi), clamped as the span's are.
    const auto h0 = static_cast<int32_t>(std::clamp(std::floor(hlo) + 1, 0.0, columns));
    const auto h1 = static_cast<int32_t>(std::clamp(std::ceil(hhi) - 1, -1.0, columns - 1));
    run(y, x0, std::min(x1, h0 - 1));
    run(y, std::max(x0, h1 + 1), x1);
  }
}

// A hole or a solid part for paint(): the columns of row y closer than `inner` to (xc, yc), none when
// inner is not above zero.
inline auto disc_hole(double xc, double yc, double inner) {
  return [=](double y, double &lo, double &hi) {
    const double dy = y - yc, square = inner * inner - dy * dy;
    if (inner <= 0 || square <= 0) return;
    const double half = std::sqrt(square);
    lo = xc - half;
    hi = xc + half;
  };
}

// Pixels of a ring closer to its centre than this are at distance 0.5 or more (a thousandth of a
// pixel spare for rounding): no shape that keeps within the ring touches them.
inline double untouched_inside(double r, double half) { return r - half - 0.5 - 1e-3; }

// A span for paint(): the columns of row y within `outer` of (xc, yc).
inline auto disc_span(double xc, double yc, double outer) {
  return [=](double y, double &lo, double &hi) {
    const double dy = y - yc, square = outer * outer - dy * dy;
    if (square < 0) return;
    const double half = std::sqrt(square);
    lo = xc - half;
    hi = xc + half;
  };
}

// Signed distance from p to the box of half sizes (hx, hy) centred on the origin, corners rounded
// to r (r no more than either half size).
inline double round_box(double px, double py, double hx, double hy, double r) {
  const double qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
  return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

}  // namespace smooth
