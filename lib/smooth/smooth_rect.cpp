// Antialiased rounded rectangles, filled or outlined, and rectangles at an alpha.
#include <algorithm>
#include <cmath>
#include <vector>

#include "GUI_Smooth.h"
#include "coverage.h"

namespace {

// Paints the rectangle over pixels x0..x1, y0..y1 at the distance `band` gives for its rounded-box
// distance d.
template <class Band>
void round_rect(double x0, double y0, double x1, double y1, double radius, uint16_t color, Band band) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Pixels are unit squares centred on whole coordinates, so the extra 0.5 takes in the outer
  // halves of the end pixels: x0 = 10 and x1 = 13 give centre 11.5 and half-width 2, edges at 9.5
  // and 13.5, four pixels.
  const double hx = (x1 - x0) / 2 + 0.5, hy = (y1 - y0) / 2 + 0.5;
  // A radius beyond the shorter half-side is cut to it, which rounds the short sides into half
  // circles.
  const double r = std::clamp(radius, 0.0, std::min(hx, hy));
  smooth::paint(
      y0 - 1, y1 + 1,
      [&](double, double &lo, double &hi) {
        lo = x0 - 1;
        hi = x1 + 1;
      },
      [&](double x, double y) { return band(smooth::round_box(x - cx, y - cy, hx, hy, r)); }, color);
}

}  // namespace

void Paint_FillSmoothRoundRect(double x0, double y0, double x1, double y1, double radius, uint16_t Color) {
  if (!smooth::finite({x0, y0, x1, y1, radius}) || radius < 0) return;
  round_rect(x0, y0, x1, y1, radius, Color, [](double d) { return d; });
}

void Paint_DrawSmoothRoundRect(double x0, double y0, double x1, double y1, double radius, double width,
                               uint16_t Color) {
  if (!smooth::finite({x0, y0, x1, y1, radius, width}) || radius < 0 || width <= 0) return;
  // The outline grows inward from the edge. With width 3, d = -1 gives max(-1, -2) = -1, still in
  // the band, while d = -5 gives max(-5, 2) = 2, outside it.
  round_rect(x0, y0, x1, y1, radius, Color, [width](double d) { return std::max(d, -d - width); });
}

void Paint_FillRectAlpha(int32_t Xstart, int32_t Ystart, int32_t Xend, int32_t Yend, uint16_t Color, uint8_t Alpha) {
  const int32_t x0 = std::max(Xstart, 0), x1 = std::min<int32_t>(Xend, Paint.Width);
  const int32_t y0 = std::max(Ystart, 0), y1 = std::min<int32_t>(Yend, Paint.Height);
  // Must come before the row is sized, as a negative difference would turn into a huge size_t. An
  // empty y range just skips the loop.
  if (x0 >= x1) return;
  const std::vector<uint8_t> row(static_cast<size_t>(x1 - x0), Alpha);
  for (int32_t y = y0; y < y1; ++y) Paint_BlendRow(x0, y, Color, row.data(), static_cast<uint32_t>(row.size()));
}
