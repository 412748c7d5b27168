// Scaled and rotated drawing: each canvas pixel maps back into the image by an affine map.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "GUI_Paint.h"
#include "GUI_Transform.h"

namespace {

// Image coordinates of a canvas point (x, y): u = ux * x + uy * y + u0, v likewise.
struct Inverse {
  double ux, uy, u0, vx, vy, v0;
};

struct Source {
  const unsigned char *bytes;
  int32_t width, height;
  int32_t key;  // transparent colour, or TRANSFORM_OPAQUE

  uint16_t at(int32_t i, int32_t j) const {
    const size_t k = 2 * (static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i));
    return static_cast<uint16_t>(bytes[k] | bytes[k + 1] << 8);
  }
};

// The bilinear mix at (u, v) inside the image; false where transparent pixels weigh half or more.
bool bilinear(const Source &s, double u, double v, uint16_t &out) {
  const double fu = u - 0.5, fv = v - 0.5;
  const double iu = std::floor(fu), iv = std::floor(fv);
  const double wu = fu - iu, wv = fv - iv;
  // (u, v) lies inside the image, so iu and iv are from -1 to the last index.
  const auto i = static_cast<int32_t>(iu), j = static_cast<int32_t>(iv);
  const int32_t i0 = std::max(i, 0), i1 = std::min(i + 1, s.width - 1);
  const int32_t j0 = std::max(j, 0), j1 = std::min(j + 1, s.height - 1);
  const int32_t is[4] = {i0, i1, i0, i1};
  const int32_t js[4] = {j0, j0, j1, j1};
  const double weights[4] = {(1 - wu) * (1 - wv), wu * (1 - wv), (1 - wu) * wv, wu * wv};
  double red = 0, green = 0, blue = 0, total = 0;
  for (int k = 0; k < 4; ++k) {
    if (weights[k] == 0) continue;
    const uint16_t c = s.at(is[k], js[k]);
    if (static_cast<int32_t>(c) == s.key) continue;
    red += weights[k] * (c >> 11);
    green += weights[k] * ((c >> 5) & 0x3F);
    blue += weights[k] * (c & 0x1F);
    total += weights[k];
  }
  if (total <= 0.5) return false;
  const auto field = [total](double sum) { return static_cast<unsigned>(std::lround(sum / total)); };
  out = static_cast<uint16_t>(field(red) << 11 | field(green) << 5 | field(blue));
  return true;
}

// Paints the canvas pixels of [x0, x1) x [y0, y1) (already clipped) whose centres map inside the image.
void draw(const Source &s, const Inverse &m, int32_t x0, int32_t x1, int32_t y0, int32_t y1, TRANSFORM_FILTER filter) {
  for (int32_t y = y0; y < y1; ++y) {
    const double cy = y + 0.5;
    for (int32_t x = x0; x < x1; ++x) {
      const double cx = x + 0.5;
      const double u = m.ux * cx + m.uy * cy + m.u0, v = m.vx * cx + m.vy * cy + m.v0;
      if (!(u >= 0 && v >= 0 && u < s.width && v < s.height)) continue;
      uint16_t color = 0;
      if (filter == TRANSFORM_BILINEAR) {
        if (!bilinear(s, u, v, color)) continue;
      } else {
        color = s.at(static_cast<int32_t>(u), static_cast<int32_t>(v));
        if (static_cast<int32_t>(color) == s.key) continue;
      }
      Paint_SetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), color);
    }
  }
}

// [lo, hi) widened to whole pixels and clipped to [0, limit).
void clip(double lo, double hi, int32_t limit, int32_t &first, int32_t &end) {
  first = static_cast<int32_t>(std::clamp(std::floor(lo), 0.0, double(limit)));
  end = static_cast<int32_t>(std::clamp(std::ceil(hi), 0.0, double(limit)));
}

}  // namespace

void Paint_DrawImageScaled(const unsigned char *image, uint16_t W_Image, uint16_t H_Image, int32_t xStart,
                           int32_t yStart, uint16_t W_Draw, uint16_t H_Draw, TRANSFORM_FILTER filter,
                           int32_t transparent) {
  if (!image || W_Image == 0 || H_Image == 0 || W_Draw == 0 || H_Draw == 0) return;
  const double sx = double(W_Image) / W_Draw, sy = double(H_Image) / H_Draw;
  const Inverse m{sx, 0, -double(xStart) * sx, 0, sy, -double(yStart) * sy};
  int32_t x0, x1, y0, y1;
  clip(double(xStart), double(xStart) + W_Draw, Paint.Width, x0, x1);
  clip(double(yStart), double(yStart) + H_Draw, Paint.Height, y0, y1);
  draw({image, W_Image, H_Image, transparent}, m, x0, x1, y0, y1, filter);
}

void Paint_DrawImageRotated(const unsigned char *image, uint16_t W_Image, uint16_t H_Image, double xPivotImage,
                            double yPivotImage, double xPivot, double yPivot, double angle_deg, double scale,
                            TRANSFORM_FILTER filter, int32_t transparent) {
  if (!image || W_Image == 0 || H_Image == 0) return;
  for (const double v : {xPivotImage, yPivotImage, xPivot, yPivot, angle_deg, scale}) {
    if (!std::isfinite(v)) return;
  }
  if (!(scale > 0)) return;
  double turn = std::fmod(angle_deg, 360);
  if (turn < 0) turn += 360;
  double c = std::cos(turn * std::numbers::pi / 180), s = std::sin(turn * std::numbers::pi / 180);
  // Quarter turns exactly, so that they copy pixels as the unrotated draw does.
  if (turn == 0 || turn == 90 || turn == 180 || turn == 270) {
    const int quarter = static_cast<int>(turn) / 90;
    constexpr double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    c = kCos[quarter];
    s = kSin[quarter];
  }
  // Canvas point = pivot + scale * R (image point - image pivot), R clockwise on a y-down screen;
  // back: image point = image pivot + R^-1 (canvas point - pivot) / scale.
  const Inverse m{c / scale, s / scale, xPivotImage - (c * xPivot + s * yPivot) / scale,
                  -s / scale, c / scale, yPivotImage - (-s * xPivot + c * yPivot) / scale};
  double lo_x = INFINITY, hi_x = -INFINITY, lo_y = INFINITY, hi_y = -INFINITY;
  for (const double u : {0.0, double(W_Image)}) {
    for (const double v : {0.0, double(H_Image)}) {
      const double du = (u - xPivotImage) * scale, dv = (v - yPivotImage) * scale;
      const double x = xPivot + c * du - s * dv, y = yPivot + s * du + c * dv;
      lo_x = std::min(lo_x, x);
      hi_x = std::max(hi_x, x);
      lo_y = std::min(lo_y, y);
      hi_y = std::max(hi_y, y);
    }
  }
  int32_t x0, x1, y0, y1;
  clip(lo_x, hi_x, Paint.Width, x0, x1);
  clip(lo_y, hi_y, Paint.Height, y0, y1);
  draw({image, W_Image, H_Image, transparent}, m, x0, x1, y0, y1, filter);
}

void Paint_ReadRegion(uint16_t xStart, uint16_t yStart, uint16_t W, uint16_t H, unsigned char *out) {
  for (uint32_t j = 0; j < H; ++j) {
    for (uint32_t i = 0; i < W; ++i) {
      const uint32_t x = xStart + i, y = yStart + j;
      const uint16_t c = x <= 0xFFFF && y <= 0xFFFF ? Paint_GetPixel(uint16_t(x), uint16_t(y)) : 0;
      *out++ = static_cast<unsigned char>(c & 0xFF);
      *out++ = static_cast<unsigned char>(c >> 8);
    }
  }
}
