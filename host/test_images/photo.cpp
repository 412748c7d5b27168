/*
 * Paints a landscape pixel by pixel from formulas, with no random input. Positions and lengths are
 * mostly fractions of the width and height, so the scene scales with the picture. Each pixel falls
 * in one band, tested in order: grey ramp, sky, hills, water. Colours stay in floating point until
 * the end, where they are clamped and rounded to bytes.
 */
#include "photo.h"

#include <algorithm>
#include <cmath>

namespace encoders {
namespace {

struct Rgb {
  double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

std::vector<uint8_t> photo_rgb(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out;
  out.reserve(size_t{width} * height * 3);
  const double w = width, h = height;
  const double horizon = 0.62 * h, ramp = 0.92 * h;
  const double sun_x = 0.68 * w, sun_y = 0.45 * h, sun_r = 0.07 * w;
  const Rgb zenith{18, 32, 92}, dusk{236, 150, 96}, glow{255, 226, 170};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Rgb c;
      // The two waves multiply to between 0.08 and 1, so the ridge stands 0.008 to 0.1 of the
      // height above the horizon and hills appear in every column.
      const double hill = horizon - 0.10 * h * (0.6 + 0.4 * std::sin(x / w * 5.1 + 0.7)) * (0.7 + 0.3 * std::cos(x / w * 11.3));
      if (y >= ramp) {
        // Black to white across the full width: 256 columns give steps of exactly 1.
        const double v = 255.0 * x / std::max(1.0, w - 1);
        c = {v, v, v};
      } else if (y < hill) {
        // Sky from zenith to dusk, brightened towards the sun.
        c = mix(zenith, dusk, std::pow(y / horizon, 1.6));
        const double d = std::hypot(x - sun_x, y - sun_y);
        if (d < sun_r) {
          c = mix(glow, Rgb{255, 250, 235}, 1 - d / sun_r);
        } else {
          // The glow is strongest at the sun's rim, 0.85, and fades exponentially with distance
          // from it.
          c = mix(c, glow, 0.85 * std::exp(-(d - sun_r) / (0.35 * w)));
        }
      } else if (y < horizon) {
        // Hills, lit from the sun's side.
        const double t = (y - hill) / std::max(1.0, horizon - hill);
        c = mix(Rgb{70, 84, 60}, Rgb{24, 38, 30}, t * 0.7 + 0.3 * x / w);
      } else {
        // Water: the sky mirrored and darkened, with gentle ripples.
        const double mirror = 2 * horizon - y;
        const Rgb sky = mix(zenith, dusk, std::pow(std::max(0.0, mirror) / horizon, 1.6));
        const double ripple = 0.5 + 0.5 * std::sin(y * 0.9 + 3 * std::sin(x * 0.05));
        c = mix(sky, Rgb{10, 20, 50}, 0.35 + 0.1 * ripple + 0.4 * (y - horizon) / (ramp - horizon));
        const double d = std::abs(x - sun_x);
        c = mix(c, glow, 0.5 * std::exp(-d / (0.08 * w)) * (1 - (y - horizon) / (ramp - horizon)) * ripple);
      }
      out.push_back(static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 255.0))));
      out.push_back(static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 255.0))));
      out.push_back(static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 255.0))));
    }
  }
  return out;
}

}  // namespace encoders
