// The canvas: the global Paint, its coordinate mapping and the whole-buffer operations.
#include "GUI_Paint.h"

#include <algorithm>
#include <cstring>

#include "GUI_Geometry.h"
#include "GUI_Raster.h"
#include "message_emit.h"

PAINT Paint;

namespace {

constexpr const char *kRotateRefused = "Debug : rotate = 0, 90, 180, 270\r";
constexpr const char *kMirrorRefused =
    "Debug : mirror should be MIRROR_NONE, MIRROR_HORIZONTAL,         MIRROR_VERTICAL or MIRROR_ORIGIN\r";
constexpr const char *kOutsideBuffer = "Debug : Exceeding display boundaries\r";

constexpr bool is_angle(uint16_t rotate) { return rotate == 0 || rotate == 90 || rotate == 180 || rotate == 270; }

// Cells hold a colour with its bytes exchanged (gui_geometry::exchanged), so the buffer read as
// bytes is the panel's stream.

// Rotations other than these (90 and 270, and values that are no angle) exchange width and height.
constexpr bool is_upright(uint16_t rotate) { return rotate == 0 || rotate == 180; }

size_t cell_count() { return static_cast<size_t>(Paint.WidthByte) * Paint.HeightByte; }

// Writes buffer pixel (X, Y) in either layout; the one place that knows the two cell formats.
void store_pixel(uint16_t *cells, size_t stride, bool one_bit, uint32_t X, uint32_t Y, uint16_t color) {
  const size_t row = static_cast<size_t>(Y) * stride;
  if (one_bit) {
    uint16_t &cell = cells[X / 8 + row];
    const unsigned bit = 0x80u >> (X % 8);
    const unsigned low = cell & 0xFFu;
    cell = static_cast<uint16_t>(color ? (low | bit) : (low & ~bit));
  } else {
    cells[X + row] = gui_geometry::exchanged(color);
  }
}

}  // namespace

void Paint_NewImage(uint16_t *image, uint16_t Width, uint16_t Height, uint16_t Rotate, uint16_t Color,
                    uint16_t Depth) {
  Paint.Image = image;
  Paint.WidthMemory = Width;
  Paint.HeightMemory = Height;
  Paint.WidthByte = Width;
  Paint.HeightByte = Height;
  Paint.Color = Color;
  Paint.Depth = Depth;
  Paint.Rotate = Rotate;
  Paint.Mirror = MIRROR_NONE;
  Paint.Width = is_upright(Rotate) ? Width : Height;
  Paint.Height = is_upright(Rotate) ? Height : Width;
}

void Paint_SelectImage(uint16_t *image) { Paint.Image = image; }

void Paint_SetRotate(uint16_t Rotate) {
  if (!is_angle(Rotate)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kRotateRefused);
    return;
  }
  lcd_message::sayf(LCD_MESSAGE_INFO, "Debug : Set image Rotate %d\r", Rotate);
  Paint.Rotate = Rotate;
  Paint.Width = is_upright(Rotate) ? Paint.WidthMemory : Paint.HeightMemory;
  Paint.Height = is_upright(Rotate) ? Paint.HeightMemory : Paint.WidthMemory;
}

void Paint_SetMirroring(uint8_t mirror) {
  if (mirror > MIRROR_ORIGIN) {
    lcd_message::say(LCD_MESSAGE_WARNING, kMirrorRefused);
    return;
  }
  lcd_message::sayf(LCD_MESSAGE_INFO, "Debug : mirror image x:%s, y:%s\r", (mirror & MIRROR_HORIZONTAL) ? "mirror" : "none",
                    (mirror & MIRROR_VERTICAL) ? "mirror" : "none");
  Paint.Mirror = mirror;
}

namespace {

// Where logical point (Xpoint, Ypoint) lies in the buffer, by the canvas's geometry. False for a
// point outside the logical area or a rotation or mirroring the canvas cannot take. 16-bit
// coordinates: a point beyond the buffer wraps round, for the callers to catch.
bool buffer_position(uint16_t Xpoint, uint16_t Ypoint, uint16_t &X, uint16_t &Y) {
  if (Xpoint >= Paint.Width || Ypoint >= Paint.Height) return false;
  const gui_geometry::Mapping mapping = gui_geometry::mapping_of(Paint);
  if (!mapping.valid) return false;
  X = static_cast<uint16_t>(mapping.buffer_x(Xpoint, Ypoint));
  Y = static_cast<uint16_t>(mapping.buffer_y(Xpoint, Ypoint));
  return true;
}

}  // namespace

void Paint_SetPixel(uint16_t Xpoint, uint16_t Ypoint, uint16_t Color) {
  uint16_t X = 0, Y = 0;
  if (!buffer_position(Xpoint, Ypoint, X, Y)) return;

  // Only reachable when the logical size was changed behind Paint_NewImage and Paint_SetRotate.
  if (X >= Paint.WidthMemory || Y >= Paint.HeightMemory) {
    lcd_message::say(LCD_MESSAGE_WARNING, kOutsideBuffer);
    return;
  }

  store_pixel(Paint.Image, Paint.WidthByte, Paint.Depth == 1, X, Y, Color);
}

uint16_t Paint_GetPixel(uint16_t Xpoint, uint16_t Ypoint) {
  uint16_t X = 0, Y = 0;
  if (!buffer_position(Xpoint, Ypoint, X, Y) || X >= Paint.WidthMemory || Y >= Paint.HeightMemory) return 0;
  const uint16_t cell = Paint.Image[static_cast<size_t>(Y) * Paint.WidthByte + (Paint.Depth == 1 ? X / 8 : X)];
  if (Paint.Depth == 1) return (cell & (0x80u >> (X % 8))) ? 0xFFFF : 0x0000;
  return gui_geometry::exchanged(cell);
}

// Paint_Clear and Paint_DrawBitMap fill the buffer as stored, cell by cell, by design: no rotation,
// mirroring or byte exchange, so they bypass the gateway.
void Paint_Clear(uint16_t Color) {
  if ((Color >> 8) == (Color & 0xFF)) {
    // Black, white and the other colours of two equal bytes: the libc fill is the fastest.
    if (cell_count() != 0) std::memset(Paint.Image, Color & 0xFF, cell_count() * sizeof(uint16_t));
    return;
  }
  // Any other colour: fill a short run, then copy what is filled onto the rest, doubling each
  // time, so that the libc copy (as fast as its fill) does nearly all of the work.
  const size_t cells = cell_count();
  constexpr size_t kSeedCells = 256;
  std::fill_n(Paint.Image, std::min(cells, kSeedCells), Color);
  for (size_t done = std::min(cells, kSeedCells); done < cells;) {
    const size_t chunk = std::min(done, cells - done);
    std::memcpy(Paint.Image + done, Paint.Image, chunk * sizeof(uint16_t));
    done += chunk;
  }
}

void Paint_DrawBitMap(const unsigned char *image_buffer) {
  std::copy_n(image_buffer, cell_count(), Paint.Image);
}

void Paint_ClearWindows(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color) {
  const gui_raster::Raster raster;
  raster.fill(Xstart, int64_t{Xend} - 1, Ystart, int64_t{Yend} - 1, Color);
}

void Paint_DrawImage(const unsigned char *image, uint16_t xStart, uint16_t yStart, uint16_t W_Image,
                     uint16_t H_Image) {
  // Targets are tested against the buffer's own size, without wrapping, before the gateway's tests.
  if (xStart >= Paint.WidthMemory) return;
  const uint32_t columns = std::min<uint32_t>(W_Image, Paint.WidthMemory - xStart);
  const uint32_t rows = yStart >= Paint.HeightMemory ? 0 : std::min<uint32_t>(H_Image, Paint.HeightMemory - yStart);
  const gui_raster::Raster raster;
  for (uint32_t j = 0; j < rows; ++j) {
    raster.copy_row(xStart, static_cast<uint16_t>(yStart + j), columns, image + 2 * static_cast<size_t>(j) * W_Image);
  }
}

namespace gui_raster {

Raster::Raster()
    : width_(Paint.Width),
      height_(Paint.Height),
      rows_(Paint.HeightMemory),
      stride_(Paint.WidthByte),
      one_bit_(Paint.Depth == 1),
      cells_(Paint.Image) {
  const gui_geometry::Mapping mapping = gui_geometry::mapping_of(Paint);
  if (!mapping.valid) {
    mode_ = Mode::drop;
    return;
  }
  cx_ = mapping.cx, xx_ = mapping.xx, xy_ = mapping.xy;
  cy_ = mapping.cy, yx_ = mapping.yx, yy_ = mapping.yy;
  const uint16_t across = is_upright(Paint.Rotate) ? Paint.WidthMemory : Paint.HeightMemory;
  const uint16_t down = is_upright(Paint.Rotate) ? Paint.HeightMemory : Paint.WidthMemory;
  mode_ = width_ <= across && height_ <= down ? Mode::fast : Mode::exact;
}

void Raster::store(int32_t bx, int32_t by, uint16_t color) const {
  store_pixel(cells_, stride_, one_bit_, static_cast<uint32_t>(bx), static_cast<uint32_t>(by), color);
}

void Raster::write_span(int32_t by, int32_t left, int32_t right, uint16_t color) const {
  if (one_bit_) {
    for (int32_t bx = left; bx <= right; ++bx) store(bx, by, color);
    return;
  }
  uint16_t *row = cells_ + static_cast<size_t>(by) * stride_;
  std::fill(row + left, row + right + 1, gui_geometry::exchanged(color));
}

template <class F>
void Raster::for_each_rect(int64_t x0, int64_t x1, int64_t y0, int64_t y1, F f) const {
  for_each_stretch(y0, y1, height_, true, [&](uint16_t ya, uint16_t yb) {
    for_each_stretch(x0, x1, width_, true, [&](uint16_t xa, uint16_t xb) {
      // Inside the logical area, so its image is a rectangle inside the buffer.
      const int32_t bx1 = cx_ + xx_ * xa + xy_ * ya, bx2 = cx_ + xx_ * xb + xy_ * yb;
      const int32_t by1 = cy_ + yx_ * xa + yy_ * ya, by2 = cy_ + yx_ * xb + yy_ * yb;
      f(Rect{std::min(bx1, bx2), std::max(bx1, bx2), std::min(by1, by2), std::max(by1, by2)});
    });
  });
}

void Raster::fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1, uint16_t color) const {
  switch (mode_) {
    case Mode::drop:
      return;
    case Mode::fast:
      for_each_rect(x0, x1, y0, y1, [&](const Rect &r) {
        for (int32_t by = r.top; by <= r.bottom; ++by) write_span(by, r.left, r.right, color);
      });
      return;
    case Mode::exact:
      for_each_stretch(y0, y1, height_, false, [&](uint16_t ya, uint16_t yb) {
        for_each_stretch(x0, x1, width_, false, [&](uint16_t xa, uint16_t xb) {
          for (uint32_t y = ya; y <= yb; ++y) {
            for (uint32_t x = xa; x <= xb; ++x) {
              Paint_SetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), color);
            }
          }
        });
      });
      return;
  }
}

void Raster::copy_row(uint16_t x, uint16_t y, uint32_t n, const unsigned char *colors) const {
  const auto color_at = [&](uint32_t i) { return static_cast<uint16_t>(colors[2 * i] | colors[2 * i + 1] << 8); };
  switch (mode_) {
    case Mode::drop:
      return;
    case Mode::exact:
      for (uint32_t i = 0; i < n; ++i) Paint_SetPixel(static_cast<uint16_t>(x + i), y, color_at(i));
      return;
    case Mode::fast:
      break;
  }
  if (y >= height_ || x >= width_ || n == 0) return;
  n = std::min<uint32_t>(n, width_ - x);
  const int32_t bx = cx_ + xx_ * x + xy_ * y, by = cy_ + yx_ * x + yy_ * y;
  if (one_bit_) {
    for (uint32_t i = 0; i < n; ++i) store(bx + xx_ * int32_t(i), by + yx_ * int32_t(i), color_at(i));
    return;
  }
  // Along a logical row the cell moves by one column or one row of the buffer.
  const ptrdiff_t step = xx_ + yx_ * static_cast<ptrdiff_t>(stride_);
  uint16_t *cell = cells_ + static_cast<size_t>(by) * stride_ + bx;
  const auto cell_at = [&](uint32_t i) { return static_cast<uint16_t>(colors[2 * i] << 8 | colors[2 * i + 1]); };
  if (step == 1) {
    // The common case, kept apart so that the compiler can vectorise it.
    for (uint32_t i = 0; i < n; ++i) cell[i] = cell_at(i);
    return;
  }
  for (uint32_t i = 0; i < n; ++i, cell += step) *cell = cell_at(i);
}

RowBatch::RowBatch(const Raster &raster) : raster_(raster) {
  if (raster_.mode_ == Raster::Mode::fast) {
    left_.assign(raster_.rows_, 0);
    right_.assign(raster_.rows_, -1);
  }
}

RowBatch::~RowBatch() { flush(); }

void RowBatch::flush() {
  for (int32_t by = first_; by <= last_; ++by) {
    if (left_[by] <= right_[by]) raster_.write_span(by, left_[by], right_[by], color_);
    left_[by] = 0;
    right_[by] = -1;
  }
  first_ = 0;
  last_ = -1;
}

void RowBatch::fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1, uint16_t color) {
  if (raster_.mode_ != Raster::Mode::fast) {
    raster_.fill(x0, x1, y0, y1, color);
    return;
  }
  if (color != color_) {
    flush();
    color_ = color;
  }
  raster_.for_each_rect(x0, x1, y0, y1, [&](const Raster::Rect &r) {
    if (first_ > last_) {
      first_ = r.top;
      last_ = r.bottom;
    } else {
      first_ = std::min(first_, r.top);
      last_ = std::max(last_, r.bottom);
    }
    for (int32_t by = r.top; by <= r.bottom; ++by) {
      int32_t &left = left_[by], &right = right_[by];
      if (left > right) {
        left = r.left;
        right = r.right;
      } else if (r.left <= right + 1 && r.right + 1 >= left) {
        left = std::min(left, r.left);
        right = std::max(right, r.right);
      } else {
        raster_.write_span(by, left, right, color_);
        left = r.left;
        right = r.right;
      }
    }
  });
}

}  // namespace gui_raster
