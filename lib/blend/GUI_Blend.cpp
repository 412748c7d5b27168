// Blending one colour over the canvas, by the formula in GUI_Blend.h (lcd_blend565).
#include "GUI_Blend.h"

#include "GUI_Geometry.h"
#include "GUI_Paint.h"
#include "lcd_colour.h"

#include <algorithm>

namespace {

// lcd_blend565 for the three fields at once: red, green and blue each in a 16-bit lane of a 64-bit
// word (bits 32, 16 and 0 up), where every sum stays below 65535, for which (x + 1 + (x >> 8)) >> 8
// is x / 255 exactly.
constexpr uint64_t kLanes = 0x0000'0001'0001'0001u;  // 1 in each lane
constexpr uint64_t kLaneLowByte = 0xFF * kLanes;

constexpr uint64_t fields(uint16_t c) {
  const uint64_t v = c;
  return (v >> 11) << 32 | ((v >> 5) & 0x3F) << 16 | (v & 0x1F);
}

constexpr uint16_t blend_fields(uint64_t over, uint16_t under, uint8_t alpha) {
  const uint64_t x = over * alpha + fields(under) * (255u - alpha) + 127 * kLanes;
  const uint64_t q = ((x + kLanes + ((x >> 8) & kLaneLowByte)) >> 8) & kLaneLowByte;
  return static_cast<uint16_t>((q >> 32) << 11 | ((q >> 16) & 0x3F) << 5 | (q & 0x1F));
}

// The same blend, each field in 16-bit arithmetic (every sum stays below 16,256), for a run of
// cells: the compiler does several cells at once.
constexpr uint16_t div255(unsigned x) { return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8); }

void blend_run(uint16_t *cells, size_t n, uint16_t color, const uint8_t *alpha) {
  const uint16_t red = color >> 11, green = (color >> 5) & 0x3F, blue = color & 0x1F;
  for (size_t i = 0; i < n; ++i) {
    const uint16_t under = gui_geometry::exchanged(cells[i]);
    const uint16_t a = alpha[i], na = static_cast<uint16_t>(255 - a);
    const uint16_t r = div255(static_cast<uint16_t>(red * a + (under >> 11) * na + 127));
    const uint16_t g = div255(static_cast<uint16_t>(green * a + ((under >> 5) & 0x3F) * na + 127));
    const uint16_t b = div255(static_cast<uint16_t>(blue * a + (under & 0x1F) * na + 127));
    cells[i] = gui_geometry::exchanged(static_cast<uint16_t>(r << 11 | g << 5 | b));
  }
}

}  // namespace

uint16_t Paint_BlendColor(uint16_t dst, uint16_t src, uint8_t alpha) { return lcd_blend565(dst, src, alpha); }

void Paint_BlendPixel(int32_t Xpoint, int32_t Ypoint, uint16_t Color, uint8_t Alpha) {
  if (Alpha == 0 || Xpoint < 0 || Ypoint < 0 || Xpoint >= Paint.Width || Ypoint >= Paint.Height) return;
  const auto x = static_cast<uint16_t>(Xpoint), y = static_cast<uint16_t>(Ypoint);
  Paint_SetPixel(x, y, Alpha == 255 ? Color : Paint_BlendColor(Paint_GetPixel(x, y), Color, Alpha));
}

void Paint_BlendRow(int32_t Xstart, int32_t Ypoint, uint16_t Color, const uint8_t *Alpha, uint32_t Count) {
  if (Alpha == nullptr || Ypoint < 0 || Ypoint >= Paint.Height) return;
  // The part of the row on the logical area.
  const int64_t first = std::max<int64_t>(Xstart, 0);
  const int64_t last = std::min<int64_t>(int64_t{Xstart} + Count, Paint.Width);
  if (first >= last) return;
  const gui_geometry::RowCells row = gui_geometry::row_cells(Paint, static_cast<int32_t>(first), Ypoint);
  if (row.cell == nullptr) {
    // Pixels that Paint_SetPixel drops, packs into bits or warns about go through it one by one.
    for (int64_t x = first; x < last; ++x) Paint_BlendPixel(static_cast<int32_t>(x), Ypoint, Color, Alpha[x - Xstart]);
    return;
  }
  // No branch on the alpha: the formula gives the cell back at 0 and the colour at 255.
  const uint64_t over = fields(Color);
  const uint8_t *alpha = Alpha + (first - Xstart);
  const auto n = static_cast<size_t>(last - first);
  const auto blend = [over](uint16_t &cell, uint8_t a) { cell = gui_geometry::exchanged(blend_fields(over, gui_geometry::exchanged(cell), a)); };
  if (row.step == 1) {
    // Along a buffer row (no rotation or mirroring across it).
    blend_run(row.cell, n, Color, alpha);
    return;
  }
  uint16_t *cell = row.cell;
  for (size_t i = 0; i < n; ++i, cell += row.step) blend(*cell, alpha[i]);
}
