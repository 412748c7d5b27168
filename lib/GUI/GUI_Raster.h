// Bulk pixel writes behind Paint_SetPixel, private to lib/GUI.
//
// Paint_SetPixel is the one definition of where a logical point lands. The operations that paint
// many pixels of one colour resolve the rotation and mirroring once per call instead of once per
// pixel; the cells they write and the messages they print are exactly those of one Paint_SetPixel
// call per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gui_raster {

inline constexpr int64_t kCoordinates = 65536;  // coordinates are reduced modulo this

// Calls f(a, b) for each stretch [a, b] of coordinates below `limit` that [lo, hi] reduces to,
// in order. With `distinct`, a coordinate reached more than once is handed over once; otherwise
// once per time the range reaches it.
template <class F>
void for_each_stretch(int64_t lo, int64_t hi, int64_t limit, bool distinct, F f) {
  if (lo > hi || limit <= 0) return;
  if (distinct && hi - lo >= kCoordinates - 1) {
    lo = 0;
    hi = kCoordinates - 1;
  }
  // lo rounded down to a multiple of 65536 (>> of a negative value rounds down since C++20).
  for (int64_t base = (lo >> 16) * kCoordinates; base <= hi; base += kCoordinates) {
    const int64_t a = (lo > base ? lo : base) - base;
    int64_t b = (hi < base + kCoordinates - 1 ? hi : base + kCoordinates - 1) - base;
    if (b > limit - 1) b = limit - 1;
    if (a <= b) f(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
  }
}

// The current canvas, resolved at construction. Keep one only for the duration of one operation:
// it does not follow later changes to Paint.
class Raster {
 public:
  Raster();

  // Paints, in one colour, every logical pixel (x mod 65536, y mod 65536) for x in [x0, x1] and
  // y in [y0, y1], as Paint_SetPixel would be called for each of those (x, y) pairs. An empty range
  // paints nothing.
  void fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1, uint16_t color) const;

  // True when pixels go one by one through Paint_SetPixel, which may then print for each of them:
  // overlapping blocks must then be painted block by block, in their order.
  bool exact() const { return mode_ == Mode::exact; }

  // True when a logical row lies along a buffer row (rotation 0 or 180), false when it lies along
  // a buffer column.
  bool rows_along_x() const { return xx_ != 0; }

  // Paint_SetPixel(x + i, y, colour i) for i below n, colour i being bytes 2i (low) and 2i + 1.
  void copy_row(uint16_t x, uint16_t y, uint32_t n, const unsigned char *colors) const;

 private:
  friend class RowBatch;

  enum class Mode {
    drop,   // rotation or mirroring invalid: Paint_SetPixel drops every point silently
    fast,   // the logical area maps into the buffer: cells are written directly
    exact,  // logical and buffer sizes disagree: every pixel goes through Paint_SetPixel
  };

  // A rectangle of the buffer, ends included.
  struct Rect {
    int32_t left, right, top, bottom;
  };

  // In fast mode, calls f(rect) with the buffer rectangles that fill(x0, x1, y0, y1) covers.
  template <class F>
  void for_each_rect(int64_t x0, int64_t x1, int64_t y0, int64_t y1, F f) const;
  void write_span(int32_t by, int32_t left, int32_t right, uint16_t color) const;
  void store(int32_t bx, int32_t by, uint16_t color) const;

  Mode mode_;
  // Buffer position of logical (x, y): X = cx_ + xx_ * x + xy_ * y, Y = cy_ + yx_ * x + yy_ * y.
  int32_t cx_ = 0, xx_ = 0, xy_ = 0;
  int32_t cy_ = 0, yx_ = 0, yy_ = 0;
  uint16_t width_, height_;
  uint16_t rows_;
  size_t stride_;
  bool one_bit_;
  uint16_t *cells_;
};

// Takes the fills of one operation and writes them row by row: runs of one colour that overlap or
// touch within a buffer row are merged and written once. A fill in another colour first writes
// out what is pending, so later fills still paint over earlier ones. Everything is written when
// the batch goes. On a canvas whose pixels go one by one it passes each fill straight through.
class RowBatch {
 public:
  explicit RowBatch(const Raster &raster);
  RowBatch(const RowBatch &) = delete;
  RowBatch &operator=(const RowBatch &) = delete;
  ~RowBatch();

  bool exact() const { return raster_.exact(); }
  void fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1, uint16_t color);

 private:
  void flush();

  const Raster &raster_;
  uint16_t color_ = 0;
  std::vector<int32_t> left_, right_;  // the pending run of each buffer row; none where left > right
  int32_t first_ = 0, last_ = -1;  // rows with anything pending lie in [first_, last_]
};

}  // namespace gui_raster
