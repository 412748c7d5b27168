// Scaled and rotated drawing: each canvas pixel maps back into the image by an affine map.
#include <algorithm>
#include <bit>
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

// The pixel centre at or below coordinate t (in [0, 65535)) and the weight of the next one in 1/256:
// i = std::floor(t - 0.5) and w = std::lround((t - 0.5 - i) * 256), exactly, without compares or
// library calls, so that loops of them vectorise. f lies in [-0.5, 65535) and is never -0: its
// floor is its truncation less its sign bit. x lies in [0, 256], where truncation is the floor and
// the fraction is exact: doubled and truncated, it is 1 from a half up.
struct Split {
  int32_t i, w;
};

Split split(double t) {
  const double f = t - 0.5;
  const int32_t i = static_cast<int32_t>(f) - static_cast<int32_t>(std::bit_cast<uint64_t>(f) >> 63);
  const double x = (f - static_cast<double>(i)) * 256;
  const auto whole = static_cast<int32_t>(x);
  return {i, whole + static_cast<int32_t>((x - static_cast<double>(whole)) * 2)};
}

// t lies in [0, size).
Between between(double t, int32_t size) {
  const auto [i, w] = split(t);
  // A weight that rounds up to a whole pixel is that pixel.
  if (w == 256) return {std::min(i + 1, size - 1), std::min(i + 1, size - 1), 0};
  return {std::max(i, 0), std::min(i + 1, size - 1), uint32_t(w)};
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

// The loops of the mixes by rows, apart so that the compiler may take their arrays as distinct, and
// vectorise them: pairs of neighbouring pixels read at byte offsets into the image, mixed across
// into their three fields in 1/256 (each below 2^14), and two rows of fields mixed down into
// colours, rounded.
void gather_pairs(size_t n, const unsigned char *__restrict image, const size_t *__restrict offsets, uint16_t *__restrict first,
                  uint16_t *__restrict second) {
  for (size_t k = 0; k < n; ++k) {
    const unsigned char *p = image + offsets[k];
    first[k] = static_cast<uint16_t>(p[0] | p[1] << 8);
    second[k] = static_cast<uint16_t>(p[2] | p[3] << 8);
  }
}

void mix_across(size_t n, const uint16_t *__restrict first, const uint16_t *__restrict second, const uint16_t *__restrict weights,
                uint16_t *__restrict red, uint16_t *__restrict green, uint16_t *__restrict blue) {
  for (size_t k = 0; k < n; ++k) {
    const uint16_t w = weights[k], iw = static_cast<uint16_t>(256 - w), a = first[k], b = second[k];
    red[k] = static_cast<uint16_t>((a >> 11) * iw + (b >> 11) * w);
    green[k] = static_cast<uint16_t>(((a >> 5) & 0x3F) * iw + ((b >> 5) & 0x3F) * w);
    blue[k] = static_cast<uint16_t>((a & 0x1F) * iw + (b & 0x1F) * w);
  }
}

void mix_down(size_t n, const uint16_t *__restrict red_a, const uint16_t *__restrict green_a, const uint16_t *__restrict blue_a,
              const uint16_t *__restrict red_b, const uint16_t *__restrict green_b, const uint16_t *__restrict blue_b,
              const uint16_t *__restrict weights, uint16_t *__restrict colors) {
  // With s = a (256 - w) + b w below 2^22 and w below 256: (s + 2^15) >> 16 is ((s >> 8) + 128) >> 8,
  // and s >> 8 is a + ((b - a) w) >> 8, which is a + the high half of 2 (b - a) times 128 w: a product
  // of two 16-bit numbers, for which there are vector instructions.
  const auto down = [](uint16_t a, uint16_t b, int16_t w) {
    const auto d = static_cast<int16_t>(2 * (b - a));
    return static_cast<uint16_t>(static_cast<uint16_t>(a + ((int32_t{d} * w) >> 16) + 128) >> 8);
  };
  for (size_t k = 0; k < n; ++k) {
    const auto w = static_cast<int16_t>(weights[k] << 7);
    colors[k] = static_cast<uint16_t>(down(red_a[k], red_b[k], w) << 11 | down(green_a[k], green_b[k], w) << 5 |
                                      down(blue_a[k], blue_b[k], w));
  }
}

// The three fields of a row of colours mixed across, apart.
struct Fields {
  std::vector<uint16_t> red, green, blue;

  void resize(size_t n) { red.resize(n), green.resize(n), blue.resize(n); }
};

// Pairs of neighbouring image pixels, each pixel apart.
struct Pairs {
  std::vector<uint16_t> first, second;

  void resize(size_t n) { first.resize(n), second.resize(n); }
};

// The n pairs of image pixels that start at `offsets` (in bytes) read into `pairs` and mixed across.
void mix_across(size_t n, const unsigned char *image, const std::vector<size_t> &offsets, const std::vector<uint16_t> &weights,
                Pairs &pairs, Fields &out) {
  gather_pairs(n, image, offsets.data(), pairs.first.data(), pairs.second.data());
  mix_across(n, pairs.first.data(), pairs.second.data(), weights.data(), out.red.data(), out.green.data(), out.blue.data());
}

// The first n colours mixed down from rows a and b, the weight of b in 1/256 (below 256).
void mix_down(size_t n, const Fields &a, const Fields &b, const std::vector<uint16_t> &weights, std::vector<uint16_t> &colors) {
  mix_down(n, a.red.data(), a.green.data(), a.blue.data(), b.red.data(), b.green.data(), b.blue.data(), weights.data(), colors.data());
}

// tap(between(t[k], size)) for n coordinates t[k] in [0, size), its cases as selections, so that the
// compiler can vectorise it.
void taps(size_t n, const double *__restrict t, int32_t size, int32_t *__restrict at, int32_t *__restrict weight) {
  for (size_t k = 0; k < n; ++k) {
    const auto [i, w] = split(t[k]);
    // A weight that rounds up to a whole pixel is that pixel; so are the two of a Between beyond the
    // outer centres.
    const bool snap = w == 256;
    at[k] = std::clamp(snap ? i + 1 : i, 0, size - 1);
    weight[k] = snap || i < 0 || i >= size - 1 ? 0 : w;
  }
}

// Where a pair of neighbouring image pixels starts in a row, and the second's weight: the pixels of a
// tap, the last column alone being the second of the pair before it at full weight. The image is at
// least two pixels wide.
Tap pair_tap(const Tap &t, int32_t width) { return t.at == width - 1 ? Tap{width - 2, 256} : t; }

// An opaque image scaled by rows: each image row the draw reads is mixed across once, into the
// canvas's columns, and each canvas row is then the mix down of two of those. The sums are of whole
// numbers, so every pixel comes out as bilinear_opaque's.
class ScaledRows {
 public:
  // `columns` are where the canvas columns drawn fall in the image, which is at least two pixels
  // wide.
  explicit ScaledRows(const Source &s, const std::vector<Between> &columns) : s_(s), n_(columns.size()) {
    for (const Between &b : columns) {
      const Tap t = pair_tap(tap(b), s.width);
      offsets_.push_back(2 * size_t(t.at));
      weights_.push_back(static_cast<uint16_t>(t.weight));
    }
    pairs_.resize(n_), down_.resize(n_), colors_.resize(n_);
    for (Fields &f : rows_) f.resize(n_);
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
    std::fill(down_.begin(), down_.end(), static_cast<uint16_t>(t.weight));
    mix_down(n_, rows_[0], rows_[1], down_, colors_);
    return colors_.data();
  }

 private:
  void across(int32_t image_row, Fields &out) {
    const unsigned char *row = s_.bytes + 2 * size_t(std::min(image_row, s_.height - 1)) * size_t(s_.width);
    mix_across(n_, row, offsets_, weights_, pairs_, out);
  }

  const Source &s_;
  size_t n_;
  // Where each canvas column's two image pixels start in an image row, and the second's weight.
  std::vector<size_t> offsets_;
  Pairs pairs_;
  std::vector<uint16_t> weights_, down_, colors_;
  int32_t held_ = -2;  // the image row mixed across in rows_[0]; the next one's in rows_[1]
  Fields rows_[2];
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
// either side for rounding, each still tested. sample(u, v, c) gives the colour at (u, v), or false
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

// An opaque image turned, bilinear, a row at a time, in loops the compiler can vectorise: where the
// row's pixels fall, their four image pixels as two pairs, each pair mixed across, and the two mixed
// down. u and v rise or fall along the row, so the pixels that map inside the image are one run. The
// image is at least two pixels wide.
class TurnedRows {
 public:
  // For rows of up to `width` pixels.
  TurnedRows(const Source &s, const Inverse &m, size_t width)
      : s_(s), m_(m), u_(width), v_(width), top_(width), bottom_(width),
        column_(width), row_(width), column_weight_(width), row_weight_(width), across_(width), down_(width), colors_(width) {
    pairs_.resize(width), top_fields_.resize(width), bottom_fields_.resize(width);
  }

  // Paints canvas row y from `from` to `to`.
  void paint(int32_t y, int32_t from, int32_t to) {
    const double cy = y + 0.5, u_row = m_.uy * cy, v_row = m_.vy * cy;
    const auto n = size_t(to - from);
    for (size_t k = 0; k < n; ++k) {
      const double cx = (from + int32_t(k)) + 0.5;
      u_[k] = m_.ux * cx + u_row + m_.u0;
      v_[k] = m_.vx * cx + v_row + m_.v0;
    }
    size_t first = 0, end = n;
    while (first < end && !inside(first)) ++first;
    while (end > first && !inside(end - 1)) --end;
    if (first == end) return;
    const size_t count = end - first;
    taps(count, u_.data() + first, s_.width, column_.data(), column_weight_.data());
    taps(count, v_.data() + first, s_.height, row_.data(), row_weight_.data());
    const int32_t width = s_.width, last_row = s_.height - 1;
    // Products of two unsigned 32-bit numbers, for which there are vector instructions.
    const auto start = [width](int32_t row, int32_t column) {
      return static_cast<size_t>(2 * (uint64_t{uint32_t(row)} * uint32_t(width) + uint32_t(column)));
    };
    for (size_t k = 0; k < count; ++k) {
      const Tap across = pair_tap({column_[k], uint32_t(column_weight_[k])}, width);
      across_[k] = static_cast<uint16_t>(across.weight);
      down_[k] = static_cast<uint16_t>(row_weight_[k]);
      top_[k] = start(row_[k], across.at);
      bottom_[k] = start(std::min(row_[k] + 1, last_row), across.at);
    }
    mix_across(count, s_.bytes, top_, across_, pairs_, top_fields_);
    mix_across(count, s_.bytes, bottom_, across_, pairs_, bottom_fields_);
    mix_down(count, top_fields_, bottom_fields_, down_, colors_);
    paint_row(from + int32_t(first), y, int32_t(count), [this](int32_t k, uint16_t &c) {
      c = colors_[size_t(k)];
      return true;
    });
  }

 private:
  bool inside(size_t k) const { return u_[k] >= 0 && v_[k] >= 0 && u_[k] < s_.width && v_[k] < s_.height; }

  const Source &s_;
  const Inverse &m_;
  std::vector<double> u_, v_;
  std::vector<size_t> top_, bottom_;  // where the pairs start in the image, in bytes
  Pairs pairs_;
  std::vector<int32_t> column_, row_, column_weight_, row_weight_;
  std::vector<uint16_t> across_, down_, colors_;  // the weights of the second pixel across and down
  Fields top_fields_, bottom_fields_;
};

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
  } else if (opaque(s) && s.width > 1) {
    TurnedRows rows(s, m, size_t(x1 - x0));
    for (int32_t y = y0; y < y1; ++y) {
      int32_t from = x0, to = x1;
      narrow(s, m, y + 0.5, from, to);
      if (from < to) rows.paint(y, from, to);
    }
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
