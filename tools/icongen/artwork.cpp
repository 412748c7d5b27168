#include "artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace icongen {
namespace {

struct V {
  double x = 0, y = 0;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double length(V a) { return std::sqrt(dot(a, a)); }
V unit(V a) { return a * (1.0 / length(a)); }
// Quarter turn that takes "down" (0, 1) to "right" (1, 0) on the screen.
V turn(V a) { return {a.y, -a.x}; }

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
// Share of a pixel inside a shape whose edge lies `d` pixels from the pixel's centre (negative inside).
double coverage(double d) { return clamp01(0.5 - d); }
double smoothstep(double t) {
  t = clamp01(t);
  return t * t * (3 - 2 * t);
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb from565(uint16_t c) {
  uint8_t rgb[3];
  pngio::rgb888(c, rgb);
  return {double(rgb[0]), double(rgb[1]), double(rgb[2])};
}

// ---- Distance functions: negative inside, in pixels -------------------------------------------

double circle(V p, V centre, double radius) { return length(p - centre) - radius; }

double capsule(V p, V a, V b, double radius) {
  const V pa = p - a, ba = b - a;
  const double h = clamp01(dot(pa, ba) / dot(ba, ba));
  return length(pa - ba * h) - radius;
}

double rounded_box(V p, V centre, V half, double radius) {
  const double qx = std::abs(p.x - centre.x) - (half.x - radius);
  const double qy = std::abs(p.y - centre.y) - (half.y - radius);
  return length({std::max(qx, 0.0), std::max(qy, 0.0)}) + std::min(std::max(qx, qy), 0.0) - radius;
}

double triangle(V p, V p0, V p1, V p2) {
  const V e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const V v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const V q0 = v0 - e0 * clamp01(dot(v0, e0) / dot(e0, e0));
  const V q1 = v1 - e1 * clamp01(dot(v1, e1) / dot(e1, e1));
  const V q2 = v2 - e2 * clamp01(dot(v2, e2) / dot(e2, e2));
  const double s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0 : -1.0;
  const double dist2 = std::min({dot(q0, q0), dot(q1, q1), dot(q2, q2)});
  const double side = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x),
                                s * (v2.x * e2.y - v2.y * e2.x)});
  return side > 0 ? -std::sqrt(dist2) : std::sqrt(dist2);
}

// A ring of mean radius `radius` and half thickness `half_width` around `centre`, with a gap
// centred on the direction `gap` whose edges lie `gap_edge` (sine, cosine of the gap's half
// angle) from it; the ends are round.
double open_ring(V p, V centre, double radius, double half_width, V gap, V gap_edge) {
  const V axis = gap * -1.0;
  const V q = p - centre;
  const V local{std::abs(dot(q, turn(axis))), dot(q, axis)};
  const V end{gap_edge.x, -gap_edge.y};  // the arc's end, measured from its axis
  const bool past_end = end.y * local.x > end.x * local.y;
  return (past_end ? length(local - end * radius) : std::abs(length(local) - radius)) - half_width;
}

// Union with a fillet of about `k` pixels where the two shapes meet.
double smooth_union(double a, double b, double k) {
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k / 4;
}

// ---- The button -------------------------------------------------------------------------------

constexpr V kCentre{75, 75};     // the disc covers columns and rows 4 to 145
constexpr double kRadius = 70.9;  // a hair inside 71, so that column 3 stays pure white
constexpr double kRimWidth = 1.6;
constexpr double kHighlightWidth = 7;
constexpr double kSheen = 0.05;
constexpr Rgb kWhite{255, 255, 255};

Rgb button(V p, double edge) {
  const Rgb light = from565(0x74FD), deep = from565(0x3B99), glow = from565(0xCEFF), rim = from565(0x6C14);
  // Light through the upper part, then down to the deep blue near the bottom.
  const double t = (p.y - (kCentre.y - kRadius)) / (2 * kRadius);
  Rgb fill = mix(light, deep, smoothstep((t - 0.3) / 0.65));
  // A touch of light from the upper left gives the disc some depth.
  fill = scaled(fill, 1 + kSheen * dot(p - kCentre, unit(V{-1, -1.5})) / kRadius);
  // A glow just inside the rim, strongest at the top and gone by the middle.
  const double inside = -(edge + kRimWidth);
  const double top = clamp01((kCentre.y - p.y) / kRadius);
  const double near_rim = clamp01(1 - inside / kHighlightWidth);
  fill = mix(fill, glow, near_rim * near_rim * top * top);
  return mix(rim, fill, coverage(edge + kRimWidth));
}

// ---- The symbols ------------------------------------------------------------------------------

// The up arrow in arrow coordinates: `along` runs from the tip (32) to the tail (117), `across`
// from 35 to 115 and is symmetric about 75.
double arrow(V q) {
  constexpr double kRound = 6, kHeadBase = 78, kShaftHalf = 17;
  const double head = triangle(q, {75, 32 + kRound}, {35 + kRound, kHeadBase - kRound},
                               {115 - kRound, kHeadBase - kRound}) - kRound;
  const double shaft = rounded_box(q, {75, 95}, {kShaftHalf, 22}, kRound);
  return smooth_union(head, shaft, 5);
}

// Arrow coordinates (across, along) of pixel point p for each direction. The mirror lines pass
// through 74.5, the middle of the pixel rows, so that every arrow covers the same pixels along.
V arrow_frame(Icon icon, V p) {
  constexpr double kFlip = 149;
  switch (icon) {
    case Icon::up: return {p.x, p.y};
    case Icon::down: return {p.x, kFlip - p.y};
    case Icon::right: return {p.y, kFlip - p.x};
    default: return {p.y, p.x};
  }
}

// The hand is drawn upright (finger towards -y with its tip at the origin, the curled fingers on
// +x) and then laid along the line from the ring's centre towards the cuff, the curled fingers
// ending up below the pointing one.
constexpr V kTip{65, 55};
const V kWrist = unit(V{44, 60});  // from the tip towards the cuff
constexpr double kHandScale = 0.78;

V hand_frame(V p) {
  const V q = p - kTip;
  return V{-dot(q, turn(kWrist)), dot(q, kWrist)} * (1 / kHandScale);
}

// Parts from back to front; each is outlined in the button's colour where it lies over another.
std::vector<double> hand_parts(V p) {
  const V h = hand_frame(p);
  const double finger = capsule(h, {0, 7}, {0, 46}, 7);
  const double palm = rounded_box(h, {15, 52}, {17, 15}, 9);
  const double body = smooth_union(finger, palm, 6);
  // The three curled fingers lie across the palm, one behind the other.
  const double first = capsule(h, {9, 35}, {25, 36}, 5);
  const double second = capsule(h, {10, 44}, {30, 45}, 5);
  const double third = capsule(h, {11, 53}, {29, 54}, 4.5);
  const double thumb = capsule(h, {-3, 60}, {-8, 46}, 6);
  const double cuff = rounded_box(h, {15, 75}, {19, 6}, 2.5);
  std::vector<double> parts = {body, third, second, first, thumb, cuff};
  for (double& d : parts) d *= kHandScale;
  return parts;
}

std::vector<double> rings(Icon icon, V p) {
  const V gap_edge = unit(V{1.25, 1});
  if (icon == Icon::long_press) return {open_ring(p, kTip, 17, 4.5, kWrist, gap_edge)};
  return {open_ring(p, kTip, 10.5, 3, kWrist, gap_edge), open_ring(p, kTip, 20, 3, kWrist, gap_edge)};
}

constexpr double kStroke = 1.6;
constexpr V kShadowOffset{1.5, 3};
constexpr double kShadowSoftness = 6;
constexpr double kShadowDepth = 0.35;

bool is_hand(Icon icon) { return icon == Icon::long_press || icon == Icon::double_click; }

double symbol_union(Icon icon, V p) {
  if (!is_hand(icon)) return arrow(arrow_frame(icon, p));
  double d = 1e9;
  for (double part : hand_parts(p)) d = std::min(d, part);
  for (double r : rings(icon, p)) d = std::min(d, r);
  return d;
}

Rgb pixel(Icon icon, V p) {
  const double edge = circle(p, kCentre, kRadius);
  if (edge > 1) return kWhite;
  const Rgb base = button(p, edge);
  // The symbol takes the faintest warm tint towards its lower end, as if lit from above.
  const Rgb ink = mix(kWhite, from565(0xFFDF), smoothstep((p.y - kCentre.y) / 20));
  const double shadow = smoothstep((kShadowSoftness / 2 - symbol_union(icon, p - kShadowOffset)) / kShadowSoftness);
  Rgb face = mix(base, scaled(base, 1 - kShadowDepth), shadow);
  if (is_hand(icon)) {
    for (double r : rings(icon, p)) face = mix(face, ink, coverage(r));
    for (double part : hand_parts(p)) {
      face = mix(face, base, coverage(part - kStroke));
      face = mix(face, ink, coverage(part));
    }
  } else {
    face = mix(face, ink, coverage(arrow(arrow_frame(icon, p))));
  }
  return mix(kWhite, face, coverage(edge));
}

uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

}  // namespace

pngio::RgbImage draw_icon(Icon icon) {
  pngio::RgbImage image;
  image.width = image.height = kIconSize;
  image.rgb.reserve(kIconSize * kIconSize * 3);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const Rgb c = pixel(icon, {x + 0.5, y + 0.5});
      image.rgb.push_back(channel(c.r));
      image.rgb.push_back(channel(c.g));
      image.rgb.push_back(channel(c.b));
    }
  }
  return image;
}

}  // namespace icongen
