/*
 * Prepares the reading of one glyph: its word and the next one bound its bytes, and their count
 * alone decides how next() decodes them.
 */
#include "ufont_glyph.h"

namespace ufont_glyph {

namespace {

constexpr uFONT_METRICS kNone = {0, 0, 0, 0, 0};

}  // namespace

Pixels::Pixels(const uFONT &font, uint32_t glyph) {
  const uint32_t word = font.glyphs[glyph];
  const uint32_t index = metrics_index(word);
  metrics_ = index < font.metrics_count ? &font.metrics[index] : &kNone;
  data_ = font.bitmaps + offset(word);
  const uint32_t end = offset(font.glyphs[glyph + 1]);
  length_ = end > offset(word) ? end - offset(word) : 0;
  bpp_ = font.bpp == 1 || font.bpp == 2 ? font.bpp : 4;
  full_ = (1u << bpp_) - 1;
  step_ = 255 / full_;  // 255, 85 or 17
  // A 5 x 7 box at 2 bits takes (70 + 7) / 8 = 9 bytes.
  const size_t plain = (static_cast<size_t>(metrics_->width) * metrics_->height * bpp_ + 7) / 8;
  coded_ = length_ != plain;
}

}  // namespace ufont_glyph
