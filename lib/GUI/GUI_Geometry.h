// Where a logical point of a canvas lies in its buffer, for every rotation and mirroring: the one
// statement of the canvas's geometry. Paint_SetPixel and the bulk writes behind it map points with
// it, and the touch mapping runs it backwards. C++ only, private to the libraries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GUI_Paint.h"

namespace gui_geometry {

// Buffer cell of logical (x, y): X = cx + xx * x + xy * y, Y = cy + yx * x + yy * y. The rotation
// turns the logical picture clockwise onto the buffer; the mirroring then flips buffer columns
// (horizontal) and rows (vertical).
struct Mapping {
  bool valid = false;  // false: a rotation or mirroring with which the canvas draws nothing
  int32_t cx = 0, xx = 0, xy = 0;
  int32_t cy = 0, yx = 0, yy = 0;

  constexpr int32_t buffer_x(int32_t x, int32_t y) const { return cx + xx * x + xy * y; }
  constexpr int32_t buffer_y(int32_t x, int32_t y) const { return cy + yx * x + yy * y; }
  // The coefficients form a signed permutation, whose inverse is its transpose.
  constexpr int32_t logical_x(int32_t bx, int32_t by) const { return xx * (bx - cx) + yx * (by - cy); }
  constexpr int32_t logical_y(int32_t bx, int32_t by) const { return xy * (bx - cx) + yy * (by - cy); }
};

// The mapping of a buffer of width_memory x height_memory cells drawn with `rotate` (0, 90, 180 or
// 270) and `mirror` (MIRROR_NONE to MIRROR_ORIGIN); any other value gives an invalid mapping.
constexpr Mapping mapping(uint16_t rotate, uint16_t mirror, uint16_t width_memory, uint16_t height_memory) {
  const int32_t last_x = int32_t{width_memory} - 1;
  const int32_t last_y = int32_t{height_memory} - 1;
  Mapping m;
  switch (rotate) {
    case 0:
      m.xx = 1;
      m.yy = 1;
      break;
    case 90:
      m.cx = last_x;
      m.xy = -1;
      m.yx = 1;
      break;
    case 180:
      m.cx = last_x;
      m.xx = -1;
      m.cy = last_y;
      m.yy = -1;
      break;
    case 270:
      m.xy = 1;
      m.cy = last_y;
      m.yx = -1;
      break;
    default:
      return m;
  }
  if (mirror > MIRROR_ORIGIN) return m;
  if (mirror & MIRROR_HORIZONTAL) {
    m.cx = last_x - m.cx;
    m.xx = -m.xx;
    m.xy = -m.xy;
  }
  if (mirror & MIRROR_VERTICAL) {
    m.cy = last_y - m.cy;
    m.yx = -m.yx;
    m.yy = -m.yy;
  }
  m.valid = true;
  return m;
}

constexpr Mapping mapping_of(const PAINT &paint) {
  return mapping(paint.Rotate, paint.Mirror, paint.WidthMemory, paint.HeightMemory);
}

// The cells of a logical row from (x, y) on, for writing it without Paint_SetPixel: the first cell
// and the step to the next pixel's. Null where pixels must go through Paint_SetPixel one by one (an
// invalid rotation or mirroring, a 1-bit canvas, a logical area larger than the buffer). Cells hold
// colours with their bytes exchanged. (x, y) must lie on the logical area.
struct RowCells {
  uint16_t *cell = nullptr;
  std::ptrdiff_t step = 0;
};

inline RowCells row_cells(const PAINT &paint, int32_t x, int32_t y) {
  const Mapping m = mapping_of(paint);
  const bool upright = paint.Rotate == 0 || paint.Rotate == 180;
  const uint16_t across = upright ? paint.WidthMemory : paint.HeightMemory;
  const uint16_t down = upright ? paint.HeightMemory : paint.WidthMemory;
  if (!m.valid || paint.Depth == 1 || paint.Width > across || paint.Height > down || paint.Image == nullptr) return {};
  const std::ptrdiff_t stride = paint.WidthByte;
  return {paint.Image + m.buffer_y(x, y) * stride + m.buffer_x(x, y), m.xx + m.yx * stride};
}

constexpr uint16_t exchanged(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }

}  // namespace gui_geometry
