// Antialiased rings and discs.
#include <algorithm>
#include <cmath>

#include "GUI_Smooth.h"
#include "coverage.h"

void Paint_DrawSmoothCircle(double xc, double yc, double r, double width, uint16_t Color) {
  if (!smooth::finite({xc, yc, r, width}) || r < 0 || width <= 0) return;
  const double half = width / 2, outer = r + half + 1;
  smooth::paint(yc - outer, yc + outer, smooth::disc_span(xc, yc, outer),
                [&](double x, double y) { return std::abs(smooth::length(x - xc, y - yc) - r) - half; }, Color,
                smooth::disc_hole(xc, yc, smooth::untouched_inside(r, half)));
}

void Paint_FillSmoothCircle(double xc, double yc, double r, uint16_t Color) {
  if (!smooth::finite({xc, yc, r}) || r < 0) return;
  const double outer = r + 1;
  // Pixels within r - 0.5 of the centre are wholly covered (alpha 255 from distance -0.498 in). The
  // rounding of either side is some 1e-16 of the sizes involved, far below the 0.002 to spare up to a
  // billion pixels; beyond, the distances' own rounding (and their squares' overflow) decides.
  const bool modest = std::max({std::abs(xc), std::abs(yc), r}) < 1e9;
  smooth::paint(yc - outer, yc + outer, smooth::disc_span(xc, yc, outer),
                [&](double x, double y) { return smooth::length(x - xc, y - yc) - r; }, Color, smooth::NoHole{},
                smooth::disc_hole(xc, yc, modest ? r - 0.5 : 0));
}
