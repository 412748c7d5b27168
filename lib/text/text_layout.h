// Measuring and breaking UTF-8 text in a chain of Unicode fonts, private to lib/text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ufont.h"

namespace text_layout {

// The fonts a code point is looked for in, and the line they make together.
struct Chain {
  explicit Chain(const uFONT *font);
  const uFONT *fonts[UFONT_CHAIN_MAX] = {};
  int count = 0;
  int ascent = 0;       // the largest ascent
  int line_height = 0;  // the largest ascent plus the largest descent
};

// Where a code point's glyph comes from: font and glyph, or font == nullptr for none (the box).
struct Found {
  const uFONT *font;
  int32_t glyph;
  int advance;
};

bool is_control(uint32_t cp);
Found find(const Chain &chain, uint32_t cp);
int box_advance(const Chain &chain);

// Width of the bytes [begin, end) of text (end may be the terminator).
int64_t width(const Chain &chain, const char *begin, const char *end);

// One line of a box: the bytes [begin, end) are drawn (spaces at the end left out), `width` wide;
// the next line starts at `next`.
struct Line {
  const char *begin, *end, *next;
  int64_t width;
};

// The line that starts at `text` in a box `box_width` wide. A line holds at least one character
// unless it is empty (text at '\n' or at the terminator); next == begin only at the terminator.
Line next_line(const Chain &chain, const char *text, int64_t box_width);

}  // namespace text_layout
