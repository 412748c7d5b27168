// The widgets the pages lay out with.
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dashboard {

// The result holds at most 31 characters: snprintf cuts longer text to fit buf and still ends it
// with a NUL. The format must take exactly one double, since nothing checks it.
std::string format(const char* fmt, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

Widget text(std::string name, int32_t x, int32_t y, int32_t w, std::string s, const uFONT* font, uint16_t fg,
            uint16_t bg, TEXT_ALIGN align, int lines) {
  Widget t;
  t.kind = WidgetKind::Text;
  t.name = std::move(name);
  t.x = x;
  t.y = y;
  t.w = w;
  // The caller gives no height: a line height of 16 over 2 lines makes a box 32 high.
  t.h = font->line_height * lines;
  t.text = std::move(s);
  t.font = font;
  t.fg = fg;
  t.bg = bg;
  t.align = align;
  return t;
}

Widget shape(WidgetKind kind, std::string name, int32_t x, int32_t y, int32_t w, int32_t h, std::optional<double> v,
             uint16_t fg, uint16_t track) {
  Widget g;
  g.kind = kind;
  g.name = std::move(name);
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.value = v;
  g.fg = fg;
  g.track = track;
  return g;
}

Widget inside_ring(std::string name, int32_t x, int32_t y, int32_t d, std::string s, const uFONT* font, uint16_t fg,
                   uint16_t bg) {
  // Pythagoras gives half the width of the hole at the box's corners. With d 80 and a line height
  // of 20, inner is 32 and half_h 10, so the root is 30.4, floored to 30, and w is 60. A font
  // taller than the hole gives width 0.
  const double inner = d / 2.0 - kRingWidth, half_h = font->line_height / 2.0;
  const auto w = int32_t(2 * std::floor(std::sqrt(std::max(0.0, inner * inner - half_h * half_h))));
  return text(std::move(name), x + (d - w) / 2, y + (d - font->line_height) / 2, w, std::move(s), font, fg, bg,
              TEXT_ALIGN_CENTER);
}

}  // namespace dashboard
