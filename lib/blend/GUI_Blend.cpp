// Blending one colour over the canvas, by the formula in GUI_Blend.h (lcd_blend565).
#include "GUI_Blend.h"

#include "GUI_Geometry.h"
#include "GUI_Paint.h"
#include "lcd_colour.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// lcd_blend565 on a cell (bytes exchanged) with each field in 16-bit arithmetic, where every sum
// stays below 16,256, for which (x + 1 + (x >> 8)) >> 8 is x / 255 exactly: in a loop along cells
// the compiler does several at once.
struct Over {
  uint16_t red, green, blue;
};

constexpr uint16_t div255(unsigned x) { return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8); }

constexpr uint16_t blend_cell(uint16_t cell, Over over, uint8_t alpha) {
  const uint16_t under = gui_geometry::exchanged(cell);
  const uint16_t a = alpha, na = static_cast<uint16_t>(255 - a);
  const uint16_t r = div255(static_cast<uint16_t>(over.red * a + (under >> 11) * na + 127));
  const uint16_t g = div255(static_cast<uint16_t>(over.green * a + ((under >> 5) & 0x3F) * na + 127));
  const uint16_t b = div255(static_cast<uint16_t>(over.blue * a + (under & 0x1F) * na + 127));
  return gui_geometry::exchanged(static_cast<uint16_t>(r << 11 | g << 5 | b));
}

void blend_run(uint16_t *cells, size_t n, Over over, const uint8_t *alpha) {
  for (size_t i = 0; i < n; ++i) cells[i] = blend_cell(cells[i], over, alpha[i]);
}

// Runs across the buffer's rows shorter than this are blended where they lie; longer ones are
// gathered into a run first.
constexpr size_t kGathered = 16;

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
  const Over over = {static_cast<uint16_t>(Color >> 11), static_cast<uint16_t>((Color >> 5) & 0x3F), static_cast<uint16_t>(Color & 0x1F)};
  const uint8_t *alpha = Alpha + (first - Xstart);
  const auto n = static_cast<size_t>(last - first);
  if (row.step == 1) {
    // Along a buffer row (no rotation or mirroring across it).
    blend_run(row.cell, n, over, alpha);
    return;
  }
  if (n < kGathered) {
    uint16_t *cell = row.cell;
    for (size_t i = 0; i < n; ++i, cell += row.step) *cell = blend_cell(*cell, over, alpha[i]);
    return;
  }
  uint16_t run[256];
  for (size_t done = 0; done < n; done += std::size(run)) {
    const size_t count = std::min(n - done, std::size(run));
    uint16_t *cell = row.cell + static_cast<std::ptrdiff_t>(done) * row.step;
    for (size_t i = 0; i < count; ++i) run[i] = cell[static_cast<std::ptrdiff_t>(i) * row.step];
    blend_run(run, count, over, alpha + done);
    for (size_t i = 0; i < count; ++i) cell[static_cast<std::ptrdiff_t>(i) * row.step] = run[i];
  }
}
