// Scaled and rotated drawing: each canvas pixel maps back into the image by an affine map.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "GUI_Geometry.h"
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

// Where a coordinate falls between pixel centres: the two neighbours (the edge repeated beyond the
// outer centres) and the weight of the second in 1/256.
struct Between {
  int32_t first, second;
  uint32_t weight;
};

// t lies in [0, size).
Between between(double t, int32_t size) {
  const double f = t - 0.5, whole = std::floor(f);
  const auto i = static_cast<int32_t>(whole);
  const auto weight = static_cast<uint32_t>(std::lround((f - whole) * 256));
  // A weight that rounds up to a whole pixel is that pixel.
  if (weight == 256) return {std::min(i + 1, size - 1), std::min(i + 1, size - 1), 0};
  return {std::max(i, 0), std::min(i + 1, size - 1), weight};
}

// The bilinear mix of the four pixels around (u, v), weights in 1/65536; false where transparent
// pixels weigh half or more.
bool bilinear(const Source &s, const Between &across, const Between &down, uint16_t &out) {
  const int32_t is[4] = {across.first, across.second, across.first, across.second};
  const int32_t js[4] = {down.first, down.first, down.second, down.second};
  const uint32_t weights[4] = {(256 - across.weight) * (256 - down.weight), across.weight * (256 - down.weight),
                               (256 - across.weight) * down.weight, across.weight * down.weight};
  uint32_t red = 0, green = 0, blue = 0, total = 0;
  for (int k = 0; k < 4; ++k) {
    if (weights[k] == 0) continue;
    const uint16_t c = s.at(is[k], js[k]);
    if (static_cast<int32_t>(c) == s.key) continue;
    red += weights[k] * (c >> 11);
    green += weights[k] * ((c >> 5) & 0x3Fu);
    blue += weights[k] * (c & 0x1Fu);
    total += weights[k];
  }
  if (total <= 32768) return false;
  // The weights of four opaque pixels make 65536: the division is then a shift.
  const auto field = [total](uint32_t sum) { return total == 65536 ? (sum + 32768) >> 16 : (sum + total / 2) / total; };
  out = static_cast<uint16_t>(field(red) << 11 | field(green) << 5 | field(blue));
  return true;
}

// Narrows [from, to) to the columns of row centre cy whose centres x + 0.5 may map into the image:
// where u = ux x' + (uy cy + u0) and v likewise lie in [0, width) and [0, height), widened by a pixel
// each way.
void narrow(const Source &s, const Inverse &m, double cy, int32_t &from, int32_t &to) {
  double lo = from, hi = to;
  const auto limit = [&](double slope, double at, double size) {
    // The image's edges moved out by more than the rounding of the per-pixel sums.
    const double spare = 1e-9 * (1 + std::abs(at) + size);
    if (slope == 0) {
      if (!(at >= -spare && at < size + spare)) hi = lo - 1;
      return;
    }
    double a = (-spare - at) / slope - 0.5, b = (size + spare - at) / slope - 0.5;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, std::floor(a) - 1);
    hi = std::min(hi, std::ceil(b) + 2);
  };
  limit(m.ux, m.uy * cy + m.u0, s.width);
  limit(m.vx, m.vy * cy + m.v0, s.height);
  if (!(lo < hi)) {
    to = from;
    return;
  }
  from = static_cast<int32_t>(lo);
  to = static_cast<int32_t>(hi);
}

// bilinear() for an image without a transparent colour, where the four weights always make 65536:
// the three fields summed at once in lanes of a 64-bit word (red from bit 43, green from 21, blue
// from 0), each lane wide enough for its sum, and divided by 65536 with rounding as bilinear() does.
constexpr uint64_t lanes(uint16_t c) {
  const uint64_t v = c;
  return (v >> 11) << 43 | ((v >> 5) & 0x3F) << 21 | (v & 0x1F);
}

constexpr uint64_t kHalfLanes = (uint64_t{32768} << 43) | (uint64_t{32768} << 21) | 32768;

constexpr uint16_t from_lanes(uint64_t sum) {
  return static_cast<uint16_t>(((sum >> 59) & 0x1F) << 11 | ((sum >> 37) & 0x3F) << 5 | ((sum >> 16) & 0x1F));
}

uint16_t bilinear_opaque(const Source &s, const Between &across, const Between &down) {
  const uint64_t wa = 256 - across.weight, wb = across.weight, wc = 256 - down.weight, wd = down.weight;
  const uint64_t sum = lanes(s.at(across.first, down.first)) * (wa * wc) + lanes(s.at(across.second, down.first)) * (wb * wc) +
                       lanes(s.at(across.first, down.second)) * (wa * wd) + lanes(s.at(across.second, down.second)) * (wb * wd);
  return from_lanes(sum + kHalfLanes);
}

// The same sum for a whole unturned row: the two image rows mixed once for each image column
// (first) * (256 - w) + (second) * w, then each pixel mixes two of those across.
void mix_rows(const Source &s, const Between &down, int32_t first, int32_t last, std::vector<uint64_t> &mixed) {
  const uint64_t wc = 256 - down.weight, wd = down.weight;
  for (int32_t i = first; i <= last; ++i) {
    mixed[size_t(i)] = lanes(s.at(i, down.first)) * wc + lanes(s.at(i, down.second)) * wd;
  }
}

// Writes the pixels of canvas row y from x0 on whose `set` is true in the colours of `colors`.
void write_row(int32_t x0, int32_t y, const std::vector<uint16_t> &colors, const std::vector<uint8_t> &set) {
  const gui_geometry::RowCells row = gui_geometry::row_cells(Paint, x0, y);
  uint16_t *cell = row.cell;
  for (size_t i = 0; i < colors.size(); ++i, cell += row.step) {
    if (!set[i]) continue;
    if (cell != nullptr) {
      *cell = gui_geometry::exchanged(colors[i]);
    } else {
      Paint_SetPixel(static_cast<uint16_t>(x0 + static_cast<int32_t>(i)), static_cast<uint16_t>(y), colors[i]);
    }
  }
}

// Paints the canvas pixels of [x0, x1) x [y0, y1) (already clipped) whose centres map inside the
// image, a row at a time.
void draw(const Source &s, const Inverse &m, int32_t x0, int32_t x1, int32_t y0, int32_t y1, TRANSFORM_FILTER filter) {
  // Unturned: where each column and row falls is worked out once.
  const bool upright = m.uy == 0 && m.vx == 0;
  std::vector<Between> columns;
  std::vector<uint8_t> column_inside;
  std::vector<int32_t> column_pixel;
  if (upright) {
    for (int32_t x = x0; x < x1; ++x) {
      const double u = m.ux * (x + 0.5) + m.u0;
      column_inside.push_back(u >= 0 && u < s.width);
      columns.push_back(column_inside.back() ? between(u, s.width) : Between{0, 0, 0});
      column_pixel.push_back(column_inside.back() ? static_cast<int32_t>(u) : 0);
    }
  }
  std::vector<uint16_t> colors;
  std::vector<uint8_t> set;
  // No colour of the image is the transparent one.
  const bool opaque = s.key < 0 || s.key > 0xFFFF;
  // Unturned, opaque and bilinear: the image columns the draw reads, mixed down once a row where
  // they are not many more than the columns drawn.
  int32_t used_first = s.width, used_last = -1;
  for (size_t k = 0; k < columns.size(); ++k) {
    if (!column_inside[k]) continue;
    used_first = std::min(used_first, columns[k].first);
    used_last = std::max(used_last, columns[k].second);
  }
  const bool by_rows = upright && opaque && filter == TRANSFORM_BILINEAR && used_first <= used_last &&
                       used_last - used_first + 1 <= 2 * static_cast<int64_t>(columns.size());
  std::vector<uint64_t> mixed(by_rows ? size_t(s.width) : 0);
  for (int32_t y = y0; y < y1; ++y) {
    const double cy = y + 0.5;
    Between down{};
    int32_t row_pixel = 0;
    if (upright) {
      const double v = m.vy * cy + m.v0;
      if (!(v >= 0 && v < s.height)) continue;
      down = between(v, s.height);
      row_pixel = static_cast<int32_t>(v);
    }
    // Turned: the columns whose centres can map inside the image, a pixel spare either side for
    // rounding; each is still tested.
    int32_t from = x0, to = x1;
    if (!upright) narrow(s, m, cy, from, to);
    if (from >= to) continue;
    if (by_rows) mix_rows(s, down, used_first, used_last, mixed);
    colors.assign(static_cast<size_t>(to - from), 0);
    set.assign(static_cast<size_t>(to - from), 0);
    for (int32_t x = from; x < to; ++x) {
      uint16_t color = 0;
      Between across{}, along{};
      int32_t i = 0, j = 0;
      if (upright) {
        // The same sums as below, with the terms that are zero left out: worked out once.
        if (!column_inside[size_t(x - x0)]) continue;
        across = columns[size_t(x - x0)];
        along = down;
        i = column_pixel[size_t(x - x0)];
        j = row_pixel;
      } else {
        const double cx = x + 0.5;
        const double u = m.ux * cx + m.uy * cy + m.u0, v = m.vx * cx + m.vy * cy + m.v0;
        if (!(u >= 0 && v >= 0 && u < s.width && v < s.height)) continue;
        if (filter == TRANSFORM_BILINEAR) {
          across = between(u, s.width);
          along = between(v, s.height);
        }
        i = static_cast<int32_t>(u);
        j = static_cast<int32_t>(v);
      }
      if (filter == TRANSFORM_BILINEAR) {
        if (by_rows) {
          color = from_lanes(mixed[size_t(across.first)] * (256 - across.weight) + mixed[size_t(across.second)] * across.weight + kHalfLanes);
        } else if (opaque) {
          color = bilinear_opaque(s, across, along);
        } else if (!bilinear(s, across, along, color)) {
          continue;
        }
      } else {
        color = s.at(i, j);
        if (static_cast<int32_t>(color) == s.key) continue;
      }
      colors[size_t(x - from)] = color;
      set[size_t(x - from)] = 1;
    }
    write_row(from, y, colors, set);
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
