// Signed distance to alpha, and the clipped row-by-row walk that every smooth shape paints with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GUI_Blend.h"
#include "GUI_Paint.h"

namespace smooth {

// sqrt(x^2 + y^2) without std::hypot's care for overflow, which costs several times more in the
// per-pixel distances; sizes near the limits of a double are out of reach of a canvas anyway.
inline double length(double x, double y) { return std::sqrt(x * x + y * y); }

// round(255 * clamp(0.5 - d, 0, 1)).
inline uint8_t alpha_at(double d) {
  const double c = std::clamp(0.5 - d, 0.0, 1.0);
  return static_cast<uint8_t>(std::lround(c * 255.0));
}

// Paint_SetSmoothOpacity's setting.
extern uint8_t opacity;

inline uint8_t with_opacity(uint8_t alpha) {
  return opacity == 255 ? alpha : static_cast<uint8_t>((alpha * opacity + 127) / 255);
}

inline bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// For each row y from the bottom of ylo to the top of yhi on the canvas, asks span(y, xlo, xhi) for
// the columns that may be touched (as doubles) and paints each pixel of them, clipped to the canvas,
// at distance(x, y). Pixels at distance 0.5 or more are left alone.
template <class Span, class Distance>
void paint(double ylo, double yhi, Span span, Distance distance, uint16_t color) {
  const double rows = Paint.Height, columns = Paint.Width;
  // Clamped before the conversion, which huge values would overflow.
  const auto y0 = static_cast<int32_t>(std::clamp(std::floor(ylo), 0.0, rows));
  const auto y1 = static_cast<int32_t>(std::clamp(std::ceil(yhi), -1.0, rows - 1));
  for (int32_t y = y0; y <= y1; ++y) {
    double xlo = 0, xhi = -1;
    span(double(y), xlo, xhi);
    if (!(xlo <= xhi)) continue;
    const auto x0 = static_cast<int32_t>(std::clamp(std::floor(xlo), 0.0, columns));
    const auto x1 = static_cast<int32_t>(std::clamp(std::ceil(xhi), -1.0, columns - 1));
    for (int32_t x = x0; x <= x1; ++x) Paint_BlendPixel(x, y, color, with_opacity(alpha_at(distance(double(x), double(y)))));
  }
}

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
