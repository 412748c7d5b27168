// Antialiased arcs: part of a ring, with round or flat ends.
#include <cmath>
#include <numbers>

#include "GUI_Smooth.h"
#include "coverage.h"

void Paint_DrawSmoothArc(double xc, double yc, double r, double width, double start_deg, double end_deg,
                         uint16_t Color, SMOOTH_CAP cap) {
  if (!smooth::finite({xc, yc, r, width, start_deg, end_deg}) || r < 0 || width <= 0) return;
  const double sweep_deg = end_deg - start_deg;
  if (sweep_deg >= 360) {
    Paint_DrawSmoothCircle(xc, yc, r, width, Color);
    return;
  }
  constexpr double kRadian = std::numbers::pi / 180;
  // The start reduced to [0, 360), the sweep to [0, 360): an end before the start wraps round.
  const double start = std::fmod(std::fmod(start_deg, 360) + 360, 360) * kRadian;
  const double sweep = std::fmod(std::fmod(sweep_deg, 360) + 360, 360) * kRadian;
  const double end = start + sweep;
  const double half = width / 2;
  const double sx = xc + r * std::cos(start), sy = yc + r * std::sin(start);
  const double ex = xc + r * std::cos(end), ey = yc + r * std::sin(end);
  // Inward normals of the two cut lines through the centre: towards the sweep from each end.
  const double nsx = -std::sin(start), nsy = std::cos(start);
  const double nex = std::sin(end), ney = -std::cos(end);
  const auto distance = [&](double x, double y) {
    const double px = x - xc, py = y - yc;
    const double ring = std::abs(smooth::length(px, py) - r) - half;
    if (cap == SMOOTH_CAP_FLAT) {
      // The sweep is where both cuts' half planes meet (up to half a turn) or either one holds.
      const double ds = -(px * nsx + py * nsy), de = -(px * nex + py * ney);
      const double wedge = sweep <= std::numbers::pi ? std::max(ds, de) : std::min(ds, de);
      return std::max(ring, wedge);
    }
    double angle = std::atan2(py, px) - start;  // clockwise on the screen, y pointing down
    angle = std::fmod(angle + 4 * std::numbers::pi, 2 * std::numbers::pi);
    if (angle <= sweep) return ring;
    return std::min(smooth::length(x - sx, y - sy), smooth::length(x - ex, y - ey)) - half;
  };
  const double outer = r + half + 1;
  smooth::paint(yc - outer, yc + outer,
                smooth::disc_span(xc, yc, outer), distance, Color);
}
