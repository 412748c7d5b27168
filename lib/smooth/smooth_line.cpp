// Antialiased lines of any width, with round or flat ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <type_traits>

#include "GUI_Smooth.h"
#include "coverage.h"

namespace {

// Up to this width a pixel's square can hold both edges of a line, which the distance to the nearer
// edge does not see, and the round ends are too tight for it: such lines are painted at the share
// of each pixel that they cover.
constexpr double kThinWidth = 1.4142135623730951;

// A point in the line's frame: along the line from its start, and across it.
struct Point {
  double along, across;
};

// A convex polygon: a pixel's square cut by up to four lines. Only the first `count` points are set
// and read: the cuts write into polygons of their own rather than copying whole ones, which made
// GCC's optimised builds for ARM warn of the unset points.
struct Polygon {
  std::array<Point, 8> points;
  int count = 0;
};

// The part of p where the coordinate (across or along), times sign, is at most limit, into out
// (which is not p).
template <bool Across>
void clip(const Polygon &p, double sign, double limit, Polygon &out) {
  // How far each point is outside, worked out once for both edges it ends.
  std::array<double, 8> outside;
  for (size_t i = 0; i < size_t(p.count); ++i) outside[i] = sign * (Across ? p.points[i].across : p.points[i].along) - limit;
  out.count = 0;
  for (int i = 0, j = p.count - 1; i < p.count; j = i++) {
    const Point &s = p.points[size_t(j)], &e = p.points[size_t(i)];
    const double fs = outside[size_t(j)], fe = outside[size_t(i)];
    if (fs <= 0) out.points[size_t(out.count++)] = s;
    if ((fs <= 0) != (fe <= 0)) {
      // On the cut exactly, so that a cut through a round end's centre gives no sector there.
      const double t = fs / (fs - fe), on = sign * limit;
      out.points[size_t(out.count++)] =
          Across ? Point{s.along + t * (e.along - s.along), on} : Point{on, s.across + t * (e.across - s.across)};
    }
  }
}

double cross(const Point &p, const Point &q) { return p.along * q.across - p.across * q.along; }

double area(const Polygon &p) {
  double twice = 0;
  for (int i = 0, j = p.count - 1; i < p.count; j = i++) twice += cross(p.points[size_t(j)], p.points[size_t(i)]);
  return twice / 2;
}

// atan2(sine, cosine) to within 1e-5 (Abramowitz and Stegun 4.4.49 for the arctangent up to 1),
// at a fraction of the cost: a sector's area is then within a thousandth of a level.
double angle(double sine, double cosine) {
  constexpr double kPi = 3.141592653589793;
  const auto atan = [](double z) {
    const double z2 = z * z;
    return z * (0.9998660 + z2 * (-0.3302995 + z2 * (0.1801410 + z2 * (-0.0851330 + z2 * 0.0208351))));
  };
  if (std::abs(sine) > std::abs(cosine)) return (sine > 0 ? kPi / 2 : -kPi / 2) - atan(cosine / sine);
  const double small = atan(sine / cosine);
  return cosine >= 0 ? small : small + (sine >= 0 ? kPi : -kPi);
}

// The area of the part of polygon p within r of the point `along` on the line, where that point is
// not inside p (the polygons here lie on one side of a line through it). Walking round p, each part
// of an edge inside the circle adds its triangle with the centre, each run outside the circle the
// sector from where it left the circle to where it came back, which turns by less than half a turn
// (exactly half a turn, positive as p runs, when p holds the whole of a half disc).
double within_disc(const Polygon &p, double along, double r) {
  const auto sector = [r](const Point &u, const Point &v) {
    const double sine = cross(u, v), cosine = u.along * v.along + u.across * v.across;
    return sine == 0 && cosine >= 0 ? 0 : r * r * angle(sine, cosine) / 2;
  };
  double sum = 0;
  bool entered = false;
  Point first{}, left{};
  for (int i = 0, j = p.count - 1; i < p.count; j = i++) {
    const Point s{p.points[size_t(j)].along - along, p.points[size_t(j)].across}, e{p.points[size_t(i)].along - along, p.points[size_t(i)].across};
    // The edge is inside the circle from t_in to t_out of its way from s to e.
    const double da = e.along - s.along, dc = e.across - s.across;
    const double a = da * da + dc * dc, b = s.along * da + s.across * dc, c = s.along * s.along + s.across * s.across - r * r;
    const double discriminant = b * b - a * c;
    if (a == 0 || discriminant <= 0) continue;
    const double root = std::sqrt(discriminant);
    const double t_in = std::max((-b - root) / a, 0.0), t_out = std::min((-b + root) / a, 1.0);
    if (t_in >= t_out) continue;
    const Point in{s.along + t_in * da, s.across + t_in * dc}, out{s.along + t_out * da, s.across + t_out * dc};
    if (entered) {
      sum += sector(left, in);
    } else {
      first = in;
      entered = true;
    }
    sum += cross(in, out) / 2;
    left = out;
  }
  return entered ? sum + sector(left, first) : 0;
}

// A thin line's coverage of pixel squares, in its own frame.
struct ThinLine {
  double ux, uy, length, half;
  bool round;
  // The corners of a pixel's square about its centre, in order round it, and its half extent along
  // the line (and across it).
  std::array<Point, 4> corners;
  double extent;
  // The band's share as a sum of weight * max(at - |across|, 0)^n: n = 2 on a slant, n = 1 along an
  // axis (and close enough to one that the slant's weights would lose their digits).
  bool axis;
  std::array<double, 4> at{}, weight{};

  ThinLine(double ux_, double uy_, double length_, double half_, bool round_)
      : ux(ux_), uy(uy_), length(length_), half(half_), round(round_) {
    constexpr double offsets[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (size_t i = 0; i < 4; ++i) {
      const double ox = offsets[i][0], oy = offsets[i][1];
      corners[i] = {ox * ux + oy * uy, -ox * uy + oy * ux};
    }
    const double small = std::min(std::abs(ux), std::abs(uy)), big = std::max(std::abs(ux), std::abs(uy));
    extent = (small + big) / 2;
    axis = small < 1e-6;
    // Across the line, the square's width at each distance from its centre is a trapezoid; the
    // share of the square within the band is the band's width convolved with it, a sum of the
    // ramps above at the band's edges moved by the trapezoid's corners. Those at or below zero
    // are zero for every |across|: at most four are left.
    const double k = axis ? 1 : 1 / (2 * big * small);
    const double terms[6][2] = {{half + extent, k},         {half + extent - small, -k}, {half + extent - big, -k},
                                {half - extent, k},         {extent - half, -k},         {extent - half - small, k}};
    const double axis_terms[4][2] = {{half + 0.5, 1}, {half - 0.5, -1}, {0.5 - half, -1}, {-half - 0.5, 1}};
    size_t n = 0;
    for (const auto &[where, w] : axis ? std::span<const double[2]>(axis_terms) : std::span<const double[2]>(terms)) {
      if (where <= 0) continue;
      at[n] = where;
      weight[n++] = w;
    }
  }

  // The share of the square at `across` from the line that lies between its edges, clear of its
  // ends. Each ramp is twice max(at - |across|, 0), made without a branch.
  template <bool Axis>
  double band(double across) const {
    const double u = std::abs(across);
    const auto ramp = [u](double where) {
      const double x = where - u;
      return x + std::abs(x);
    };
    const double r0 = ramp(at[0]), r1 = ramp(at[1]), r2 = ramp(at[2]), r3 = ramp(at[3]);
    if constexpr (Axis) return (weight[0] * r0 + weight[1] * r1 + weight[2] * r2 + weight[3] * r3) / 2;
    return (weight[0] * r0 * r0 + weight[1] * r1 * r1 + weight[2] * r2 * r2 + weight[3] * r3 * r3) / 4;
  }

  // Whether the square centred at (along, across) from an end meets the end's circle: whether the
  // nearest point of the square, upright on the canvas, is within half the width of the end.
  bool meets_end(double along, double across) const {
    const double x = std::max(std::abs(along * ux - across * uy) - 0.5, 0.0), y = std::max(std::abs(along * uy + across * ux) - 0.5, 0.0);
    return x * x + y * y < half * half;
  }

  // The share of the square centred at (along, across) that the line covers.
  template <bool Axis>
  double coverage(double along, double across) const {
    if (along >= extent && along <= length - extent) return band<Axis>(across);
    if (std::abs(across) >= half + extent || along <= -half - extent || along >= length + half + extent) return 0;
    return near_end(along, across);
  }

  // Cuts polygons[inside] into the other of polygons 1 and 2, which is then the one inside.
  template <bool Across>
  static void cut(std::array<Polygon, 3> &polygons, size_t &inside, double sign, double limit) {
    const size_t next = inside == 1 ? 2 : 1;
    clip<Across>(polygons[inside], sign, limit, polygons[next]);
    inside = next;
  }

  // coverage() where the square reaches past an end: the square cut to the rectangle over the
  // segment (by the sides it crosses), and for round ends, cut to each end's half plane within the
  // end's circle. Kept out of coverage(), which the band's pixels need small.
  [[gnu::noinline]] double near_end(double along, double across) const {
    // The square, and two polygons that the cuts go back and forth between.
    std::array<Polygon, 3> polygons;
    Polygon &square = polygons[0];
    for (const Point &c : corners) square.points[size_t(square.count++)] = {along + c.along, across + c.across};
    double sum = 0;
    if (along + extent > 0 && along - extent < length) {
      size_t inside = 0;
      if (along - extent < 0) cut<false>(polygons, inside, -1, 0);
      if (along + extent > length) cut<false>(polygons, inside, 1, length);
      if (across + extent > half) cut<true>(polygons, inside, 1, half);
      if (across - extent < -half) cut<true>(polygons, inside, -1, half);
      sum += area(polygons[inside]);
    }
    Polygon &beyond = polygons[1];
    if (round && along - extent < 0 && meets_end(along, across)) {
      clip<false>(square, 1, 0, beyond);
      sum += within_disc(beyond, 0, half);
    }
    if (round && along + extent > length && meets_end(along - length, across)) {
      clip<false>(square, -1, -length, beyond);
      sum += within_disc(beyond, length, half);
    }
    return std::clamp(sum, 0.0, 1.0);
  }
};

}  // namespace

void Paint_DrawSmoothLine(double x0, double y0, double x1, double y1, double width, uint16_t Color, SMOOTH_CAP cap) {
  if (!smooth::finite({x0, y0, x1, y1, width}) || width <= 0) return;
  const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
  const double half = width / 2;
  // Unit vector along the line (any direction for a point: a dot, or a square with flat ends).
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  // The columns of row y that may be touched: within `box` of the ends' columns, and within
  // `across` of the line, no further than widen from where the line crosses the row.
  const auto paint = [&](double box, double across, const auto &distance) {
    const double xlo = std::min(x0, x1) - box, xhi = std::max(x0, x1) + box;
    const double widen = dy != 0 ? across * length / std::abs(dy) : 0;
    // Only the pixels whose centres lie within the reach: those just outside it (which paint()
    // would take in, as it rounds outwards) are certainly at alpha 0.
    const auto span = [&](double y, double &lo, double &hi) {
      lo = xlo;
      hi = xhi;
      if (dy != 0) {
        const double crossing = x0 + (y - y0) * dx / dy;
        lo = std::max(lo, crossing - widen);
        hi = std::min(hi, crossing + widen);
      }
      lo = std::ceil(lo);
      hi = std::floor(hi);
    };
    smooth::paint(std::ceil(std::min(y0, y1) - box), std::floor(std::max(y0, y1) + box), span, distance, Color);
  };
  if (width <= kThinWidth) {
    const ThinLine line(ux, uy, length, half, cap == SMOOTH_CAP_ROUND);
    // The distance whose alpha is the share covered, for either form of the band (axis is
    // std::true_type or std::false_type).
    const auto distance = [&](auto axis) {
      return [&](double px, double py) {
        const double rx = px - x0, ry = py - y0;
        return 0.5 - line.coverage<decltype(axis)::value>(rx * ux + ry * uy, -rx * uy + ry * ux);
      };
    };
    // A pixel is touched where its square meets the line: within half a pixel of the line's
    // columns and rows, and within the square's extent of its edges.
    const double box = half + 0.5 + 1e-6, across = half + line.extent + 1e-6;
    if (line.axis) {
      paint(box, across, distance(std::true_type{}));
    } else {
      paint(box, across, distance(std::false_type{}));
    }
    return;
  }
  const auto distance = [&](double px, double py) {
    const double rx = px - x0, ry = py - y0;
    const double along = rx * ux + ry * uy, across = -rx * uy + ry * ux;
    if (cap == SMOOTH_CAP_FLAT) return smooth::round_box(along - length / 2, across, length / 2, half, 0);
    return smooth::length(along - std::clamp(along, 0.0, length), across) - half;
  };
  // Every touched pixel lies within `reach` of the segment: half the width, the antialiased half
  // pixel (and a hair for rounding), and the corners of flat ends.
  const double reach = (cap == SMOOTH_CAP_FLAT ? half * std::sqrt(2.0) : half) + 0.5 + 1e-6;
  paint(reach, reach, distance);
}
