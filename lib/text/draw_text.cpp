// Drawing UTF-8 text in Unicode fonts: glyph pixels blended through the canvas, lines and boxes.
#include "GUI_DrawText.h"

#include <algorithm>
#include <climits>

#include "GUI_Blend.h"
#include "glyph_cache.h"
#include "text_layout.h"
#include "ufont_glyph.h"

namespace {

using text_layout::Chain;

constexpr uint16_t kTransparent = 0xFFFF;

// The pixels an operation may touch, ends excluded.
struct Clip {
  int64_t left, top, right, bottom;
  bool contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr Clip kEverywhere = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void blend(const Clip &clip, int64_t x, int64_t y, uint16_t color, unsigned alpha) {
  // Paint_BlendPixel drops what lies outside the canvas; the clip keeps a box's pixels in the box.
  if (clip.contains(x, y) && x >= 0 && y >= 0 && x <= INT32_MAX && y <= INT32_MAX)
    Paint_BlendPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), color, static_cast<uint8_t>(alpha));
}

void fill(const Clip &clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint16_t color) {
  x0 = std::max({x0, clip.left, int64_t{0}});
  y0 = std::max({y0, clip.top, int64_t{0}});
  x1 = std::min({x1, clip.right, int64_t{Paint.Width}});
  y1 = std::min({y1, clip.bottom, int64_t{Paint.Height}});
  if (x0 < x1 && y0 < y1)
    Paint_ClearWindows(static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(x1),
                       static_cast<uint16_t>(y1), color);
}

// The hollow box of a code point no font of the chain has, standing on the baseline.
void draw_box(const Chain &chain, const Clip &clip, int64_t pen, int64_t baseline, uint16_t color) {
  const int64_t w = text_layout::box_advance(chain) - 2, h = std::max(2, chain.ascent * 3 / 4);
  const int64_t left = pen + 1, top = baseline - h;
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x)
      if (y == 0 || y == h - 1 || x == 0 || x == w - 1) blend(clip, left + x, top + y, color, 255);
}

void draw_glyph(const uFONT &font, int32_t glyph, const Clip &clip, int64_t pen, int64_t baseline, uint16_t color) {
  const uFONT_METRICS &m = ufont_glyph::Pixels(font, static_cast<uint32_t>(glyph)).metrics();
  const int64_t left = pen + m.left, top = baseline - m.top;
  // A glyph wholly outside the clip or the canvas is not decoded at all (long lines run off it).
  if (left + m.width <= std::max<int64_t>(clip.left, 0) || left >= std::min<int64_t>(clip.right, Paint.Width) ||
      top + m.height <= std::max<int64_t>(clip.top, 0) || top >= std::min<int64_t>(clip.bottom, Paint.Height))
    return;
  const glyph_cache::Coverage &glyph_alpha = glyph_cache::coverage(font, static_cast<uint32_t>(glyph));
  // The glyph's columns inside the clip and the canvas; each row's ink among them, blended at once.
  const int64_t from = std::max({left, clip.left, int64_t{0}});
  const int64_t to = std::min({left + m.width, clip.right, int64_t{Paint.Width}});
  const int64_t row_from = std::max({top, clip.top, int64_t{0}});
  const int64_t row_to = std::min({top + m.height, clip.bottom, int64_t{Paint.Height}});
  for (int64_t row = row_from; row < row_to; ++row) {
    const auto y = static_cast<size_t>(row - top);
    const int64_t ink_from = std::max(from, left + glyph_alpha.first[y]), ink_to = std::min(to, left + glyph_alpha.end[y]);
    if (ink_from < ink_to)
      Paint_BlendRow(static_cast<int32_t>(ink_from), static_cast<int32_t>(row), color,
                     glyph_alpha.alpha.data() + y * m.width + (ink_from - left), static_cast<uint32_t>(ink_to - ink_from));
  }
}

// Draws the bytes [begin, end) on one line with its top at y; returns the pen after them.
int64_t draw_run(const Chain &chain, const Clip &clip, int64_t x, int64_t y, const char *begin, const char *end,
                 uint16_t background, uint16_t foreground) {
  const int64_t baseline = y + chain.ascent;
  // All the cells first, then the glyphs: ink that reaches past a glyph's advance (an italic's
  // overhang, a hook) would be painted over by the next cell otherwise. The cells lie side by side,
  // so together they are one rectangle.
  if (background != kTransparent)
    fill(clip, x, y, x + text_layout::width(chain, begin, end), y + chain.line_height, background);
  int64_t pen = x;
  uint32_t cp = 0;
  for (const char *p = begin; p < end;) {
    const size_t n = lcd_utf8_decode(p, &cp);
    if (n == 0) break;
    p += n;
    if (text_layout::is_control(cp)) continue;
    const text_layout::Found found = text_layout::find(chain, cp);
    if (found.font != nullptr)
      draw_glyph(*found.font, found.glyph, clip, pen, baseline, foreground);
    else
      draw_box(chain, clip, pen, baseline, foreground);
    pen += found.advance;
  }
  return pen;
}

const char *terminator(const char *text) {
  while (*text != '\0') ++text;
  return text;
}

}  // namespace

int32_t Paint_DrawText(int32_t Xstart, int32_t Ystart, const char *text, const uFONT *font, uint16_t Color_Background,
                       uint16_t Color_Foreground) {
  if (text == nullptr || font == nullptr) return Xstart;
  const Chain chain(font);
  return saturate(draw_run(chain, kEverywhere, Xstart, Ystart, text, terminator(text), Color_Background,
                           Color_Foreground));
}

int32_t Paint_TextWidth(const char *text, const uFONT *font) {
  if (text == nullptr || font == nullptr) return 0;
  const Chain chain(font);
  return saturate(text_layout::width(chain, text, terminator(text)));
}

size_t Paint_DrawTextBox(int32_t Xstart, int32_t Ystart, int32_t Width, int32_t Height, const char *text,
                         const uFONT *font, uint16_t Color_Background, uint16_t Color_Foreground, TEXT_ALIGN Align) {
  if (text == nullptr || font == nullptr || Width <= 0 || Height <= 0) return 0;
  const Chain chain(font);
  const Clip clip{Xstart, Ystart, int64_t{Xstart} + Width, int64_t{Ystart} + Height};
  if (Color_Background != kTransparent)
    fill(clip, clip.left, clip.top, clip.right, clip.bottom, Color_Background);
  const char *p = text;
  for (int64_t top = Ystart; *p != '\0' && top + chain.line_height <= clip.bottom; top += chain.line_height) {
    const text_layout::Line line = text_layout::next_line(chain, p, Width);
    const int64_t spare = Width - line.width;
    const int64_t x = Xstart + (Align == TEXT_ALIGN_CENTER ? spare / 2 : Align == TEXT_ALIGN_RIGHT ? spare : 0);
    draw_run(chain, clip, x, top, line.begin, line.end, kTransparent, Color_Foreground);
    p = line.next;
  }
  return static_cast<size_t>(p - text);
}
