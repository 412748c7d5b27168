// Glyphs decoded once into alpha rows and kept for the next time they are drawn, private to lib/text.
#pragma once

#include <cstdint>
#include <vector>

#include "ufont.h"

namespace glyph_cache {

// A glyph's alpha (0-255) in reading order, and for each row the columns [first, end) of its ink
// (first == end: none).
struct Coverage {
  uint8_t width = 0, height = 0;
  std::vector<uint8_t> alpha;
  std::vector<uint8_t> first, end;
};

// The coverage of `glyph` of `font`, decoded on first use. A kept one is only used again for the
// same glyph bytes, depth and box, so a font freed and another loaded in its place never shows the
// old one's glyphs. Valid until the next call on the same thread.
const Coverage &coverage(const uFONT &font, uint32_t glyph);

}  // namespace glyph_cache
