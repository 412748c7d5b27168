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
  const size_t plain = (static_cast<size_t>(metrics_->width) * metrics_->height * bpp_ + 7) / 8;
  coded_ = length_ != plain;
}

unsigned Pixels::nibble() {
  if (position_ / 2 >= length_) return 0xE;  // past the end: empty
  const unsigned b = data_[position_ / 2];
  const unsigned n = position_ % 2 ? b & 0xF : b >> 4;
  ++position_;
  return n;
}

unsigned Pixels::next() {
  if (!coded_) {
    if ((position_ + bpp_ - 1) / 8 >= length_) return 0;
    const unsigned b = data_[position_ / 8];
    const unsigned shift = 8 - bpp_ - position_ % 8;
    position_ += bpp_;
    return b >> shift & full_;
  }
  if (run_ == 0) {
    const unsigned code = nibble();
    switch (code) {
      case 0x0:
      case 0xF:
        run_ = nibble() + 2;
        run_level_ = code == 0x0 ? 0 : full_;
        break;
      case 0xD:
        return full_;
      case 0xE:
        return 0;
      default:
        return code < full_ ? code : full_;
    }
  }
  --run_;
  return run_level_;
}

}  // namespace ufont_glyph
