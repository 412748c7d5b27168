// Every shape goes through the canvas's own operations (so rotation, the clip's view and the
// blending rules are theirs); here only the clip's offset and the widgets' conventions are added.
#include "ui_draw.h"

#include <algorithm>
#include <cstring>

#include "GUI_DrawText.h"
#include "GUI_Smooth.h"

namespace lcd_ui_impl {

// Translates areas from canvas coordinates into calls on the canvas, which during drawing is a
// view whose origin is the clip's corner; that is why each shape subtracts gc.ox and gc.oy before
// drawing. background builds on box, and box on fill when the corners are square. text_width and
// wrapped_lines take no Gc, since they only measure.
void fill(const Gc& gc, const Area& a, uint16_t colour) {
  // Clamped before the casts to uint16_t, where a negative coordinate would wrap: x 10 under an ox
  // of 30 gives -20, which would turn into 65516.
  const int32_t x0 = std::max<int32_t>(a.x - gc.ox, 0), y0 = std::max<int32_t>(a.y - gc.oy, 0);
  const int32_t x1 = std::min<int32_t>(a.right() - gc.ox, Paint.Width);
  const int32_t y1 = std::min<int32_t>(a.bottom() - gc.oy, Paint.Height);
  if (x0 >= x1 || y0 >= y1) return;
  Paint_ClearWindows(static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(x1),
                     static_cast<uint16_t>(y1), colour);
}

void box(const Gc& gc, const Area& a, int32_t radius, uint16_t colour, int32_t border, uint16_t border_colour) {
  if (a.empty()) return;
  // right() and bottom() lie one past the area, so 1 is taken off to name the last pixel: x 10
  // with w 20 spans 10 to 29.
  const double x0 = a.x - gc.ox, y0 = a.y - gc.oy, x1 = a.right() - 1 - gc.ox, y1 = a.bottom() - 1 - gc.oy;
  if (radius <= 0) {
    fill(gc, a, colour);
  } else {
    Paint_FillSmoothRoundRect(x0, y0, x1, y1, radius, colour);
  }
  if (border > 0) Paint_DrawSmoothRoundRect(x0, y0, x1, y1, radius, border, border_colour);
}

void background(const Gc& gc, const Area& a, const lcd_ui_style_t& s) {
  // bg_opa is only tested for zero; any other value gives a solid fill.
  if (s.bg_opa == 0) {
    if (s.border_width > 0) {
      Paint_DrawSmoothRoundRect(a.x - gc.ox, a.y - gc.oy, a.right() - 1 - gc.ox, a.bottom() - 1 - gc.oy, s.radius,
                                s.border_width, s.border);
    }
    return;
  }
  box(gc, a, s.radius, s.bg, s.border_width, s.border);
}

void disc(const Gc& gc, double cx, double cy, double r, uint16_t colour) {
  Paint_FillSmoothCircle(cx - gc.ox, cy - gc.oy, r, colour);
}

void arc(const Gc& gc, double cx, double cy, double r, double width, double start_deg, double end_deg, uint16_t colour) {
  // An empty or reversed sweep draws nothing, not even its round caps.
  if (end_deg <= start_deg) return;
  Paint_DrawSmoothArc(cx - gc.ox, cy - gc.oy, r, width, start_deg, end_deg, colour, SMOOTH_CAP_ROUND);
}

void line(const Gc& gc, double x0, double y0, double x1, double y1, double width, uint16_t colour) {
  Paint_DrawSmoothLine(x0 - gc.ox, y0 - gc.oy, x1 - gc.ox, y1 - gc.oy, width, colour, SMOOTH_CAP_ROUND);
}

void text(const Gc& gc, const Area& a, const char* s, const uFONT* font, uint16_t colour, uint32_t align, bool wrap) {
  if (!s || !*s || !font || a.empty()) return;
  const int32_t lh = line_height(font);
  int32_t y = a.y, h = a.h;
  if (!wrap) {
    // Lines as written, the block centred in the box.
    const int32_t lines = 1 + static_cast<int32_t>(std::count(s, s + std::strlen(s), '\n'));
    const int32_t need = lines * lh;
    // Two lines of 16 px in a box 50 high need 32, so y moves down by 9. Text that needs the whole
    // height or more keeps the box's own top.
    if (need < a.h) {
      y = a.y + (a.h - need) / 2;
      h = need;
    }
  }
  Paint_DrawTextBox(a.x - gc.ox, y - gc.oy, a.w, h, s, font, 0xFFFF, colour, static_cast<TEXT_ALIGN>(align));
}

int32_t wrapped_lines(const std::string& text, const uFONT* font, int32_t width) {
  const int32_t lh = line_height(font);
  int32_t lines = 0;
  // The limit of 64 bounds the work on very long text, which then counts as 64 lines.
  for (const char* p = text.c_str(); *p && lines < 64; ++lines) {
    const size_t used = Paint_DrawTextBox(-100000, -100000, width, lh, p, font, 0xFFFF, 0, TEXT_ALIGN_LEFT);
    // Nothing consumed means p would stay where it is.
    if (used == 0) break;
    p += used;
    while (*p == ' ' || *p == '\n') ++p;
  }
  return std::max(lines, 1);
}

int32_t text_width(const char* s, const uFONT* font) {
  if (!s || !font) return 0;
  int32_t widest = 0;
  // Lines as written: the widest.
  const char* line_start = s;
  std::string one;
  for (const char* p = s;; ++p) {
    if (*p == '\n' || *p == '\0') {
      // Paint_TextWidth is given a terminated string, so each line is copied out first. The
      // terminator is tested after measuring, so the last line counts too.
      one.assign(line_start, p);
      widest = std::max(widest, Paint_TextWidth(one.c_str(), font));
      if (*p == '\0') break;
      line_start = p + 1;
    }
  }
  return widest;
}

}  // namespace lcd_ui_impl
