// Points, lines, rectangles and circles.
//
// Every shape is a set of points, each painted as a block of pixels. The blocks of a run of
// neighbouring points of one colour are painted as one rectangle, and a RowBatch merges such
// rectangles row by row: the pixels are those of one block at a time, since blocks of one colour
// only differ in which of them paints a pixel last. Dotted lines change colour, and the batch
// keeps their order.
#include <algorithm>
#include <utility>
#include <vector>

#include "GUI_Paint.h"
#include "GUI_Raster.h"
#include "message_emit.h"

namespace {

constexpr const char *kPointRefused = "Debug : Paint_DrawPoint Input exceeds the normal display range\r";
constexpr const char *kLineRefused = "Debug : Paint_DrawLine Input exceeds the normal display range\r";
constexpr const char *kRectangleRefused = "Debug : Input exceeds the normal display range\r";
constexpr const char *kCircleRefused = "Debug : Paint_DrawCircle Input exceeds the normal display range\r";

constexpr uint16_t kDotColor = 0xFFFF;  // every third point of a dotted line

// From this size on a block covers every coordinate of both axes (2N - 1 and N - 1 columns are at
// least 65536), so larger sizes paint the same; the limit keeps the work bounded.
constexpr uint32_t kLargestDot = 65537;

// The largest radius for which the circle's decision value fits its signed 16 bits.
constexpr uint16_t kLargestRadius = 8345;

// Lines whose blocks hold at most this many pixels paint them pixel by pixel.
constexpr int64_t kLargestThinBlock = 4;

// A point's block as offsets from the point, both ends included; empty when first > last.
struct Block {
  int64_t left, right, top, bottom;
};

constexpr Block block_of(DOT_PIXEL size, uint32_t style) {
  const int64_t n = std::min<uint32_t>(size, kLargestDot);
  if (style == DOT_FILL_AROUND) return {-n, n - 2, -n, n - 1};  // 2N - 1 columns, 2N rows
  return {-1, n - 3, -1, n - 3};                                // (N - 1) x (N - 1)
}

// Paints the blocks of all points (x, y), x in [xa, xb] and y in [ya, yb], which passed their tests,
// through a Raster or a RowBatch.
template <class Sink>
void paint_points(Sink &&raster, uint16_t xa, uint16_t xb, uint16_t ya, uint16_t yb,
                  uint16_t color, const Block &block) {
  if (block.left > block.right || block.top > block.bottom) return;
  if (!raster.exact()) {
    raster.fill(xa + block.left, xb + block.right, ya + block.top, yb + block.bottom, color);
    return;
  }
  for (int64_t x = xa; x <= xb; ++x) {
    for (int64_t y = ya; y <= yb; ++y) raster.fill(x + block.left, x + block.right, y + block.top, y + block.bottom, color);
  }
}

// Paint_DrawPoint for every point (x mod 65536, y mod 65536), x in [x0, x1] and y in [y0, y1], with
// one colour; returns how many of them the point's range test refused.
uint64_t draw_points(gui_raster::RowBatch &raster, int64_t x0, int64_t x1, int64_t y0, int64_t y1,
                     uint16_t color, const Block &block) {
  uint64_t refused = 0;
  using gui_raster::for_each_stretch, gui_raster::kCoordinates;
  for_each_stretch(x0, x1, kCoordinates, false, [&](int64_t xa, int64_t xb) {
    for_each_stretch(y0, y1, kCoordinates, false, [&](int64_t ya, int64_t yb) {
      const int64_t xlast = std::min<int64_t>(xb, Paint.Width), ylast = std::min<int64_t>(yb, Paint.Height);
      const int64_t passed_x = std::max<int64_t>(0, xlast - xa + 1), passed_y = std::max<int64_t>(0, ylast - ya + 1);
      refused += static_cast<uint64_t>((xb - xa + 1) * (yb - ya + 1) - passed_x * passed_y);
      if (passed_x > 0 && passed_y > 0) {
        paint_points(raster, static_cast<uint16_t>(xa), static_cast<uint16_t>(xlast), static_cast<uint16_t>(ya),
                     static_cast<uint16_t>(ylast), color, block);
      }
    });
  });
  return refused;
}

// The eight points of a circle pass, in drawing order: X = cx ± (s or x), Y = cy ± (s or x), where
// s is the pass's y for an outline.
struct OctantPoint {
  int x_sign;
  bool x_from_s;
  int y_sign;
  bool y_from_s;
};
constexpr OctantPoint kOctantPoints[] = {
    {+1, false, +1, true}, {-1, false, +1, true}, {-1, true, +1, false}, {-1, true, -1, false},
    {-1, false, -1, true}, {+1, false, -1, true}, {+1, true, -1, false}, {+1, true, +1, false},
};

// Paints each pixel of a fill through the gateway, rows in order: for the few pixels of a thin
// line's block this costs less than resolving the block as a rectangle.
struct PixelByPixel {
  bool exact() const { return true; }
  void fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1, uint16_t color) const {
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) Paint_SetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), color);
    }
  }
};

// The points of a line from (Xstart, Ystart) to (Xend, Yend), both ends included, in drawing order.
template <class Sink>
void draw_line(Sink &&raster, uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color,
               const Block &block, bool dotted) {
  // A solid straight line is every point between its ends, both included.
  if (!dotted && (Xstart == Xend || Ystart == Yend)) {
    paint_points(raster, std::min(Xstart, Xend), std::max(Xstart, Xend), std::min(Ystart, Yend),
                 std::max(Ystart, Yend), Color, block);
    return;
  }

  uint16_t Xpoint = Xstart, Ypoint = Ystart;
  const int32_t dx = Xend >= Xstart ? Xend - Xstart : Xstart - Xend;
  const int32_t dy = -(Yend >= Ystart ? Yend - Ystart : Ystart - Yend);
  const int32_t XAddway = Xstart < Xend ? 1 : -1;
  const int32_t YAddway = Ystart < Yend ? 1 : -1;
  int32_t Esp = dx + dy;
  uint8_t Dotted_Len = 0;
  for (;;) {
    ++Dotted_Len;
    uint16_t color = Color;
    if (dotted && Dotted_Len % 3 == 0) {
      color = kDotColor;
      Dotted_Len = 0;
    }
    paint_points(raster, Xpoint, Xpoint, Ypoint, Ypoint, color, block);
    if (2 * Esp >= dy) {
      if (Xpoint == Xend) break;
      Esp += dy;
      Xpoint = static_cast<uint16_t>(Xpoint + XAddway);
    }
    if (2 * Esp <= dx) {
      if (Ypoint == Yend) break;
      Esp += dx;
      Ypoint = static_cast<uint16_t>(Ypoint + YAddway);
    }
  }
}

bool beyond(uint16_t x, uint16_t y) { return x > Paint.Width || y > Paint.Height; }

}  // namespace

void Paint_DrawPoint(uint16_t Xpoint, uint16_t Ypoint, uint16_t Color, DOT_PIXEL Dot_Pixel, DOT_STYLE Dot_Style) {
  if (beyond(Xpoint, Ypoint)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kPointRefused);
    return;
  }
  const gui_raster::Raster raster;
  paint_points(raster, Xpoint, Xpoint, Ypoint, Ypoint, Color, block_of(Dot_Pixel, Dot_Style));
}

void Paint_DrawLine(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color,
                    DOT_PIXEL Line_width, LINE_STYLE Line_Style) {
  if (beyond(Xstart, Ystart) || beyond(Xend, Yend)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kLineRefused);
    return;
  }
  const Block block = block_of(Line_width, DOT_FILL_AROUND);
  const bool dotted = Line_Style == LINE_STYLE_DOTTED;
  // The blocks of thick lines overlap so much that merging them row by row first pays.
  if ((block.right - block.left + 1) * (block.bottom - block.top + 1) <= kLargestThinBlock) {
    draw_line(PixelByPixel{}, Xstart, Ystart, Xend, Yend, Color, block, dotted);
    return;
  }
  const gui_raster::Raster canvas;
  gui_raster::RowBatch raster(canvas);
  draw_line(raster, Xstart, Ystart, Xend, Yend, Color, block, dotted);
}

void Paint_DrawRectangle(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color,
                         DOT_PIXEL Line_width, DRAW_FILL Draw_Fill) {
  if (beyond(Xstart, Ystart) || beyond(Xend, Yend)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kRectangleRefused);
    return;
  }
  if (Draw_Fill != DRAW_FILL_EMPTY) {
    // One solid line per row from Ystart up to, not including, Yend.
    if (Ystart >= Yend) return;
    const gui_raster::Raster raster;
    paint_points(raster, std::min(Xstart, Xend), std::max(Xstart, Xend), Ystart, static_cast<uint16_t>(Yend - 1),
                 Color, block_of(Line_width, DOT_FILL_AROUND));
    return;
  }
  Paint_DrawLine(Xstart, Ystart, Xend, Ystart, Color, Line_width, LINE_STYLE_SOLID);
  Paint_DrawLine(Xstart, Ystart, Xstart, Yend, Color, Line_width, LINE_STYLE_SOLID);
  Paint_DrawLine(Xend, Yend, Xend, Ystart, Color, Line_width, LINE_STYLE_SOLID);
  Paint_DrawLine(Xend, Yend, Xstart, Yend, Color, Line_width, LINE_STYLE_SOLID);
}

void Paint_DrawCircle(uint16_t X_Center, uint16_t Y_Center, uint16_t Radius, uint16_t Color, DOT_PIXEL Line_width,
                      DRAW_FILL Draw_Fill) {
  // Larger radii would overflow the decision value; they are refused like a centre off the canvas.
  if (X_Center > Paint.Width || Y_Center >= Paint.Height || Radius > kLargestRadius) {
    lcd_message::say(LCD_MESSAGE_WARNING, kCircleRefused);
    return;
  }
  const gui_raster::Raster canvas;
  gui_raster::RowBatch raster(canvas);
  const bool filled = Draw_Fill == DRAW_FILL_FULL;
  const DOT_PIXEL size = filled ? DOT_PIXEL_1X1 : Line_width;
  const int64_t cx = X_Center, cy = Y_Center;

  // YCurrent of each pass; the pass's XCurrent is its index.
  std::vector<int32_t> passes;
  int32_t XCurrent = 0, YCurrent = Radius;
  int32_t Esp = 3 - 2 * int32_t{Radius};
  while (XCurrent <= YCurrent) {
    passes.push_back(YCurrent);
    if (Esp < 0) {
      Esp += 4 * XCurrent + 6;
    } else {
      Esp += 10 + 4 * (XCurrent - YCurrent);
      --YCurrent;
    }
    ++XCurrent;
  }

  // Pass x draws its eight points with s in place of the pass's y: every s from x to y when
  // filled, y alone for an outline.
  if (raster.exact()) {
    // Pixels may print too, so the points go one by one, in their order.
    for (int64_t x = 0; x < static_cast<int64_t>(passes.size()); ++x) {
      const int64_t y = passes[static_cast<size_t>(x)];
      for (int64_t s = filled ? x : y; s <= y; ++s) {
        for (const OctantPoint &p : kOctantPoints) {
          Paint_DrawPoint(static_cast<uint16_t>(cx + p.x_sign * (p.x_from_s ? s : x)),
                          static_cast<uint16_t>(cy + p.y_sign * (p.y_from_s ? s : x)), Color, size, DOT_FILL_AROUND);
        }
      }
    }
    return;
  }

  // Here only the set of points matters, and how many of them are refused. The points of one
  // octant with x in [x0, x1] and s in [s0, s1] form one run.
  const Block block = block_of(size, DOT_FILL_AROUND);
  uint64_t refused = 0;
  const auto run = [&](const OctantPoint &p, int64_t x0, int64_t x1, int64_t s0, int64_t s1) {
    const auto span = [](int sign, int64_t a, int64_t b) {
      return sign > 0 ? std::pair{a, b} : std::pair{-b, -a};
    };
    const auto [left, right] = p.x_from_s ? span(p.x_sign, s0, s1) : span(p.x_sign, x0, x1);
    const auto [top, bottom] = p.y_from_s ? span(p.y_sign, s0, s1) : span(p.y_sign, x0, x1);
    refused += draw_points(raster, cx + left, cx + right, cy + top, cy + bottom, Color, block);
  };
  // A filled octant is also, for each s, the passes x from 0 to min(s, last pass whose y reaches
  // s). Its runs are taken across the passes where that lays them along the buffer's rows.
  const bool rows_along_x = canvas.rows_along_x();
  for (const OctantPoint &p : kOctantPoints) {
    if (filled && p.x_from_s != rows_along_x) {
      int64_t last = static_cast<int64_t>(passes.size()) - 1;
      for (int64_t s = 0; s <= Radius; ++s) {
        while (passes[static_cast<size_t>(last)] < s) --last;
        run(p, 0, std::min(s, last), s, s);
      }
      continue;
    }
    for (int64_t x = 0; x < static_cast<int64_t>(passes.size()); ++x) {
      const int64_t y = passes[static_cast<size_t>(x)];
      run(p, x, x, filled ? x : y, y);
    }
  }
  lcd_message::say_repeated(LCD_MESSAGE_WARNING, kPointRefused, refused);
}
