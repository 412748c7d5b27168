// Antialiased arcs: part of a ring, with round or flat ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "GUI_Smooth.h"
#include "coverage.h"

namespace {

// How close, as a sine, an angle comes to an end ray before the side tests leave it to atan2; and
// the distance from the centre below which they always do (products there lose precision).
constexpr double kHair = 1e-9;
constexpr double kTiny = 1e-200;

}  // namespace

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
  const double cs = std::cos(start), ss = std::sin(start), ce = std::cos(end), se = std::sin(end);
  const double sx = xc + r * cs, sy = yc + r * ss;
  const double ex = xc + r * ce, ey = yc + r * se;
  // Inward normals of the two cut lines through the centre: towards the sweep from each end.
  const double nsx = -ss, nsy = cs;
  const double nex = se, ney = -ce;
  const bool wide = sweep > std::numbers::pi;
  // Whether p lies in the sweep: its angle from the start, atan2's taken to [0, 2 pi), no more than
  // the sweep. Away from the two end rays the sides of them tell exactly (the angles' rounding is
  // some 1e-15); within a hair of either, or at the centre, the angle itself decides, so a pixel
  // on a ray goes the same way as its rounding takes it.
  const auto swept = [&](double px, double py) {
    const double size = std::abs(px) + std::abs(py), hair = kHair * size;
    const double from_start = cs * py - ss * px, from_end = ce * py - se * px;  // |p| sin of each angle
    if (size > kTiny && std::abs(from_start) > hair && std::abs(from_end) > hair)
      return wide ? from_start > 0 || from_end < 0 : from_start > 0 && from_end < 0;
    const double angle = std::fmod(std::atan2(py, px) - start + 4 * std::numbers::pi, 2 * std::numbers::pi);
    return angle <= sweep;
  };
  const auto distance = [&](double x, double y) {
    const double px = x - xc, py = y - yc;
    const double ring = std::abs(smooth::length(px, py) - r) - half;
    if (cap == SMOOTH_CAP_FLAT) {
      // The sweep is where both cuts' half planes meet (up to half a turn) or either one holds.
      const double ds = -(px * nsx + py * nsy), de = -(px * nex + py * ney);
      const double wedge = wide ? std::min(ds, de) : std::max(ds, de);
      return std::max(ring, wedge);
    }
    if (swept(px, py)) return ring;
    // The nearer end: the square root of the smaller square is the smaller root (sqrt is monotonic).
    const double to_start = (x - sx) * (x - sx) + (y - sy) * (y - sy), to_end = (x - ex) * (x - ex) + (y - ey) * (y - ey);
    return std::sqrt(std::min(to_start, to_end)) - half;
  };
  const double outer = r + half + 1;
  // Every pixel touched lies within `reach` of the centre line, the arc from start to end: half the
  // width and the antialiased half pixel, with round ends. Flat ends cut along lines pushed half a
  // pixel out, which meet a pixel or less from the centre when the sweep and the gap are both 60
  // degrees or more; the reach is then two pixels more. Its box bounds the rows and columns to visit.
  constexpr double kSixth = std::numbers::pi / 3;
  const bool boxed = cap != SMOOTH_CAP_FLAT || (sweep >= kSixth && sweep <= 2 * std::numbers::pi - kSixth);
  const double reach = half + (cap == SMOOTH_CAP_FLAT ? 2.5 : 0.5) + 1e-6;
  double left = std::min(sx, ex), right = std::max(sx, ex), top = std::min(sy, ey), bottom = std::max(sy, ey);
  // The sweep passes the points furthest right, down, left and up where it crosses 0, 90, 180 and
  // 270 degrees (once more each a turn later).
  for (int quarter = 0; quarter < 8; ++quarter) {
    const double at = quarter * (std::numbers::pi / 2);
    if (at < start || at > end) continue;
    switch (quarter % 4) {
      case 0: right = xc + r; break;
      case 1: bottom = yc + r; break;
      case 2: left = xc - r; break;
      default: top = yc - r; break;
    }
  }
  left -= reach, right += reach, top -= reach, bottom += reach;
  if (!boxed || r < reach + 1) {
    // Narrow flat cuts reach across the centre, and a ring this thin round it has no box tighter
    // than the disc's worth the care.
    left = top = -outer - std::abs(xc) - std::abs(yc);
    right = bottom = -left;
  }
  const auto disc = smooth::disc_span(xc, yc, outer);
  const auto span = [&](double y, double &lo, double &hi) {
    disc(y, lo, hi);
    lo = std::max(lo, left);
    hi = std::min(hi, right);
  };
  smooth::paint(std::max(yc - outer, top), std::min(yc + outer, bottom), span, distance, Color,
                smooth::disc_hole(xc, yc, smooth::untouched_inside(r, half)));
}
