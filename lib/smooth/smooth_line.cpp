// Antialiased lines of any width, with round or flat ends.
#include <algorithm>
#include <cmath>

#include "GUI_Smooth.h"
#include "coverage.h"

void Paint_DrawSmoothLine(double x0, double y0, double x1, double y1, double width, uint16_t Color, SMOOTH_CAP cap) {
  if (!smooth::finite({x0, y0, x1, y1, width}) || width <= 0) return;
  const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
  const double half = width / 2;
  // Unit vector along the line (any direction for a point: a dot, or a square with flat ends).
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  const auto distance = [&](double px, double py) {
    const double rx = px - x0, ry = py - y0;
    const double along = rx * ux + ry * uy, across = -rx * uy + ry * ux;
    if (cap == SMOOTH_CAP_FLAT) return smooth::round_box(along - length / 2, across, length / 2, half, 0);
    return smooth::length(along - std::clamp(along, 0.0, length), across) - half;
  };
  // Every touched pixel lies within `reach` of the segment: half the width, the antialiased half
  // pixel (and a hair for rounding), and the corners of flat ends.
  const double reach = (cap == SMOOTH_CAP_FLAT ? half * std::sqrt(2.0) : half) + 0.5 + 1e-6;
  const double xlo = std::min(x0, x1) - reach, xhi = std::max(x0, x1) + reach;
  // Within reach of the segment means within reach of its line too: in a row, no further than
  // widen from where the line crosses it.
  const double widen = dy != 0 ? reach * length / std::abs(dy) : 0;
  const auto span = [&](double y, double &lo, double &hi) {
    lo = xlo;
    hi = xhi;
    if (dy == 0) return;
    const double crossing = x0 + (y - y0) * dx / dy;
    lo = std::max(lo, crossing - widen);
    hi = std::min(hi, crossing + widen);
  };
  smooth::paint(std::min(y0, y1) - reach, std::max(y0, y1) + reach, span, distance, Color);
}
