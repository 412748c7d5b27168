// Drawing in canvas coordinates inside a clip (the Gc's view of the canvas): the few shapes the
// widgets are made of, antialiased, and text.
#pragma once

#include <cstdint>
#include <string>

#include "ui_internal.h"

namespace lcd_ui_impl {

// A solid rectangle, exact to the pixel.
void fill(const Gc& gc, const Area& a, uint16_t colour);
// A rectangle with rounded corners (antialiased edges), filled; with border > 0, an outline of that
// width inside its edge in border_colour over the fill.
void box(const Gc& gc, const Area& a, int32_t radius, uint16_t colour, int32_t border, uint16_t border_colour);
// An object's background and border as its style says (nothing for bg_opa 0 and no border).
void background(const Gc& gc, const Area& a, const lcd_ui_style_t& s);
void disc(const Gc& gc, double cx, double cy, double r, uint16_t colour);
void arc(const Gc& gc, double cx, double cy, double r, double width, double start_deg, double end_deg, uint16_t colour);
void line(const Gc& gc, double x0, double y0, double x1, double y1, double width, uint16_t colour);
// Text in the box, on one line (wrap false, cut at the box) or broken into lines, aligned
// (TEXT_ALIGN) and centred vertically when it needs less than the box.
void text(const Gc& gc, const Area& a, const char* s, const uFONT* font, uint16_t colour, uint32_t align, bool wrap);
int32_t text_width(const char* s, const uFONT* font);
// The number of lines (at least 1) Paint_DrawTextBox breaks text into in a box `width` wide: laid
// out line by line in a box one line high, far off the canvas, so that nothing is drawn.
int32_t wrapped_lines(const std::string& text, const uFONT* font, int32_t width);

}  // namespace lcd_ui_impl
