// Scaled and rotated drawing: each canvas pixel maps back into the image by an affine map.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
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

// t lies in [0, size). The floor and the rounding are std::floor and std::lround exactly, without
// the library call lround costs: f lies in [-0.5, 65535), where truncation is defined, and the
// fraction of x below is exact.
Between between(double t, int32_t size) {
  const double f = t - 0.5;
  auto i = static_cast<int32_t>(f);
  if (static_cast<double>(i) > f) --i;
  const double x = (f - static_cast<double>(i)) * 256;
  const auto whole = static_cast<uint32_t>(x);
  const uint32_t weight = whole + (x - static_cast<double>(whole) >= 0.5 ? 1 : 0);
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

// The rounded fields sit at the top of their lanes (bits 59, 37 and 16 up); one multiplication
// moves blue, green and red by 32, 16 and 0 bits, to bits 48, 53 and 59 of a word whose other
// products fall below bit 44 or beyond bit 63, which is then the colour from bit 48 on.
constexpr uint64_t kFieldsOfLanes = (uint64_t{0x1F} << 59) | (uint64_t{0x3F} << 37) | (uint64_t{0x1F} << 16);

constexpr uint16_t from_lanes(uint64_t sum) {
  return static_cast<uint16_t>(((sum & kFieldsOfLanes) * (1 + (uint64_t{1} << 16) + (uint64_t{1} << 32))) >> 48);
}

static_assert([] {
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    // The fractions below each field (bits 0, 21 and 43 up) at their largest.
    constexpr uint64_t fractions = 0xFFFF | uint64_t{0xFFFF} << 21 | uint64_t{0xFFFF} << 43;
    if (from_lanes(lanes(static_cast<uint16_t>(c)) << 16 | fractions) != c) return false;
  }
  return true;
}());

uint16_t bilinear_opaque(const Source &s, const Between &across, const Between &down) {
  const uint64_t wa = 256 - across.weight, wb = across.weight, wc = 256 - down.weight, wd = down.weight;
  const uint64_t sum = lanes(s.at(across.first, down.first)) * (wa * wc) + lanes(s.at(across.second, down.first)) * (wb * wc) +
                       lanes(s.at(across.first, down.second)) * (wa * wd) + lanes(s.at(across.second, down.second)) * (wb * wd);
  return from_lanes(sum + kHalfLanes);
}

// Two neighbouring pixels of a row or column, `at` and the next (the edge repeated), and the weight
// of the second in 1/256: a Between whose two pixels are one is that pixel alone.
struct Tap {
  int32_t at;
  uint32_t weight;
};

Tap tap(const Between &b) { return b.first == b.second ? Tap{b.first, 0} : Tap{b.first, b.weight}; }

// The loops of ScaledRows, apart so that the compiler may take their arrays as distinct, and
// vectorise them: pairs of colours mixed across into their three fields in 1/256 (each below 2^14),
// and two rows of fields mixed down into colours, rounded.
void gather_pairs(size_t n, const unsigned char *__restrict row, const uint32_t *__restrict offsets, uint32_t *__restrict pairs) {
  for (size_t k = 0; k < n; ++k) {
    const unsigned char *p = row + offsets[k];
    pairs[k] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
}

void mix_across(size_t n, const uint32_t *__restrict pairs, const uint16_t *__restrict weights, uint16_t *__restrict red,
                uint16_t *__restrict green, uint16_t *__restrict blue) {
  for (size_t k = 0; k < n; ++k) {
    const uint16_t w = weights[k], iw = static_cast<uint16_t>(256 - w);
    const auto a = static_cast<uint16_t>(pairs[k]), b = static_cast<uint16_t>(pairs[k] >> 16);
    red[k] = static_cast<uint16_t>((a >> 11) * iw + (b >> 11) * w);
    green[k] = static_cast<uint16_t>(((a >> 5) & 0x3F) * iw + ((b >> 5) & 0x3F) * w);
    blue[k] = static_cast<uint16_t>((a & 0x1F) * iw + (b & 0x1F) * w);
  }
}

void mix_down(size_t n, const uint16_t *__restrict red_a, const uint16_t *__restrict green_a, const uint16_t *__restrict blue_a,
              const uint16_t *__restrict red_b, const uint16_t *__restrict green_b, const uint16_t *__restrict blue_b, uint16_t wd,
              uint16_t *__restrict colors) {
  // With s = a (256 - wd) + b wd below 2^22: (s + 2^15) >> 16 is ((s >> 8) + 128) >> 8, and s >> 8
  // is a + ((b - a) wd) >> 8, which is a + the high half of 2 (b - a) times 128 wd: a product of two
  // 16-bit numbers, for which there are vector instructions.
  const auto w = static_cast<int16_t>(wd << 7);
  const auto down = [w](uint16_t a, uint16_t b) {
    const auto d = static_cast<int16_t>(2 * (b - a));
    return static_cast<uint16_t>(static_cast<uint16_t>(a + ((int32_t{d} * w) >> 16) + 128) >> 8);
  };
  for (size_t k = 0; k < n; ++k) {
    colors[k] = static_cast<uint16_t>(down(red_a[k], red_b[k]) << 11 | down(green_a[k], green_b[k]) << 5 | down(blue_a[k], blue_b[k]));
  }
}

// An opaque image scaled by rows: each image row the draw reads is mixed across once, into the
// canvas's columns, and each canvas row is then the mix down of two of those. The three fields are
// kept apart, each mix across below 2^14 and each sum down below 2^22, in loops the compiler can
// vectorise; the sums are of whole numbers, so every pixel comes out as bilinear_opaque's.
class ScaledRows {
 public:
  // `columns` are where the canvas columns drawn fall in the image, which is at least two pixels
  // wide.
  explicit ScaledRows(const Source &s, const std::vector<Between> &columns) : s_(s) {
    for (const Between &b : columns) {
      // The last column alone is the second of the pair before it, at full weight.
      Tap t = tap(b);
      if (t.at == s.width - 1) t = {s.width - 2, 256};
      offsets_.push_back(2 * uint32_t(t.at));
      weights_.push_back(static_cast<uint16_t>(t.weight));
    }
    const size_t n = columns.size();
    pairs_.resize(n), colors_.resize(n);
    for (Across &a : rows_) a.red.resize(n), a.green.resize(n), a.blue.resize(n);
  }

  // How many image columns are read.
  size_t span() const { return (*std::max_element(offsets_.begin(), offsets_.end()) - *std::min_element(offsets_.begin(), offsets_.end())) / 2 + 2; }

  // The colours of the canvas row that falls at `down`.
  const uint16_t *row(const Between &down) {
    const Tap t = tap(down);
    if (t.at == held_ + 1) {
      std::swap(rows_[0], rows_[1]);
      ++held_;
      across(held_ + 1, rows_[1]);
    } else if (t.at != held_) {
      held_ = t.at;
      across(held_, rows_[0]);
      across(held_ + 1, rows_[1]);
    }
    const Across &a = rows_[0], &b = rows_[1];
    mix_down(colors_.size(), a.red.data(), a.green.data(), a.blue.data(), b.red.data(), b.green.data(), b.blue.data(), static_cast<uint16_t>(t.weight),
             colors_.data());
    return colors_.data();
  }

 private:
  // An image row mixed across, in 1/256: the three fields of each canvas column.
  struct Across {
    std::vector<uint16_t> red, green, blue;
  };

  void across(int32_t image_row, Across &out) {
    const unsigned char *row = s_.bytes + 2 * size_t(std::min(image_row, s_.height - 1)) * size_t(s_.width);
    gather_pairs(pairs_.size(), row, offsets_.data(), pairs_.data());
    mix_across(pairs_.size(), pairs_.data(), weights_.data(), out.red.data(), out.green.data(), out.blue.data());
  }

  const Source &s_;
  // Where each canvas column's two image pixels start in an image row, and the second's weight.
  std::vector<uint32_t> offsets_, pairs_;  // the two pixels, the first in the low half
  std::vector<uint16_t> weights_, colors_;
  int32_t held_ = -2;  // the image row mixed across in rows_[0]; the next one's in rows_[1]
  Across rows_[2];
};

// Writes `count` pixels of canvas row y from x0 on (all on the canvas): pixel k where colour(k, c)
// gives true, in colour c. Straight into the cells where the canvas's rotation and mirroring allow,
// else through Paint_SetPixel.
template <class Colour>
void paint_row(int32_t x0, int32_t y, int32_t count, Colour colour) {
  if (count <= 0) return;
  const gui_geometry::RowCells row = gui_geometry::row_cells(Paint, x0, y);
  uint16_t c = 0;
  if (row.cell == nullptr) {
    for (int32_t k = 0; k < count; ++k) {
      if (colour(k, c)) Paint_SetPixel(static_cast<uint16_t>(x0 + k), static_cast<uint16_t>(y), c);
    }
    return;
  }
  if (row.step == 1) {
    // Along a buffer row: a plain loop the compiler can vectorise.
    for (int32_t k = 0; k < count; ++k) {
      if (colour(k, c)) row.cell[k] = gui_geometry::exchanged(c);
    }
    return;
  }
  uint16_t *cell = row.cell;
  for (int32_t k = 0; k < count; ++k, cell += row.step) {
    if (colour(k, c)) *cell = gui_geometry::exchanged(c);
  }
}

// No colour of the image is the transparent one.
bool opaque(const Source &s) { return s.key < 0 || s.key > 0xFFFF; }

// An unturned image: where each column falls is worked out once, and each row once. u = ux x + u0
// rises (or falls) with x, so the columns that map inside the image are one run, and so are the rows.
void draw_upright(const Source &s, const Inverse &m, int32_t x0, int32_t x1, int32_t y0, int32_t y1, TRANSFORM_FILTER filter) {
  std::vector<Between> columns;
  std::vector<int32_t> pixels;
  int32_t from = x1;
  for (int32_t x = x0; x < x1; ++x) {
    const double u = m.ux * (x + 0.5) + m.u0;
    if (!(u >= 0 && u < s.width)) {
      if (!columns.empty()) break;
      continue;
    }
    if (columns.empty()) from = x;
    columns.push_back(between(u, s.width));
    pixels.push_back(static_cast<int32_t>(u));
  }
  if (columns.empty()) return;
  const auto count = static_cast<int32_t>(columns.size());
  // Opaque and bilinear: by rows where the image columns read are not many more than those drawn.
  std::optional<ScaledRows> rows;
  if (opaque(s) && filter == TRANSFORM_BILINEAR && s.width > 1) {
    rows.emplace(s, columns);
    if (rows->span() > 2 * columns.size() + 1) rows.reset();
  }
  for (int32_t y = y0; y < y1; ++y) {
    const double v = m.vy * (y + 0.5) + m.v0;
    if (!(v >= 0 && v < s.height)) continue;
    const Between down = between(v, s.height);
    const auto j = static_cast<int32_t>(v);
    if (filter == TRANSFORM_NEAREST) {
      paint_row(from, y, count, [&](int32_t k, uint16_t &c) {
        c = s.at(pixels[size_t(k)], j);
        return static_cast<int32_t>(c) != s.key;
      });
    } else if (rows) {
      const uint16_t *colors = rows->row(down);
      paint_row(from, y, count, [colors](int32_t k, uint16_t &c) {
        c = colors[k];
        return true;
      });
    } else if (opaque(s)) {
      paint_row(from, y, count, [&](int32_t k, uint16_t &c) {
        c = bilinear_opaque(s, columns[size_t(k)], down);
        return true;
      });
    } else {
      paint_row(from, y, count, [&](int32_t k, uint16_t &c) { return bilinear(s, columns[size_t(k)], down, c); });
    }
  }
}

// A turned image, a row at a time: the columns whose centres can map inside the image, a pixel spare
// either side for rounding, each still tested. sample(u, v, c) gives the colour at (u), or false
// where nothing is drawn. The coordinates are the sums the pixel-by-pixel map makes, in its order
// (a running sum would round differently): only the row's own term is worked out once.
template <class Sample>
void draw_turned(const Source &s, const Inverse &m, int32_t x0, int32_t x1, int32_t y0, int32_t y1, Sample sample) {
  for (int32_t y = y0; y < y1; ++y) {
    const double cy = y + 0.5;
    int32_t from = x0, to = x1;
    narrow(s, m, cy, from, to);
    const double u_row = m.uy * cy, v_row = m.vy * cy;
    paint_row(from, y, to - from, [&](int32_t k, uint16_t &c) {
      const double cx = (from + k) + 0.5;
      const double u = m.ux * cx + u_row + m.u0, v = m.vx * cx + v_row + m.v0;
      if (!(u >= 0 && v >= 0 && u < s.width && v < s.height)) return false;
      return sample(u, v, c);
    });
  }
}

// Paints the canvas pixels of [x0, x1) x [y0, y1) (already clipped) whose centres map inside the
// image.
void draw(const Source &s, const Inverse &m, int32_t x0, int32_t x1, int32_t y0, int32_t y1, TRANSFORM_FILTER filter) {
  if (m.uy == 0 && m.vx == 0) {
    draw_upright(s, m, x0, x1, y0, y1, filter);
  } else if (filter == TRANSFORM_NEAREST) {
    draw_turned(s, m, x0, x1, y0, y1, [&s](double u, double v, uint16_t &c) {
      c = s.at(static_cast<int32_t>(u), static_cast<int32_t>(v));
      return static_cast<int32_t>(c) != s.key;
    });
  } else if (opaque(s)) {
    draw_turned(s, m, x0, x1, y0, y1, [&s](double u, double v, uint16_t &c) {
      c = bilinear_opaque(s, between(u, s.width), between(v, s.height));
      return true;
    });
  } else {
    draw_turned(s, m, x0, x1, y0, y1,
                [&s](double u, double v, uint16_t &c) { return bilinear(s, between(u, s.width), between(v, s.height), c); });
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
