// Antialiased rings and discs.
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
  smooth::paint(yc - outer, yc + outer, smooth::disc_span(xc, yc, outer),
                [&](double x, double y) { return smooth::length(x - xc, y - yc) - r; }, Color);
}
