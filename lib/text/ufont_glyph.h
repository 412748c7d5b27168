// Reading one glyph of a Unicode font pixel by pixel, private to lib/text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ufont.h"

namespace ufont_glyph {

constexpr uint32_t offset(uint32_t word) { return word >> 10; }
constexpr uint32_t metrics_index(uint32_t word) { return word & 0x3FF; }

// The levels of a glyph's box, in reading order (rows top first). Reads only the glyph's own bytes:
// a stream that ends early, or a code that makes no sense for the depth, gives empty or full pixels,
// never a read outside the glyph.
class Pixels {
 public:
  Pixels(const uFONT &font, uint32_t glyph);

  const uFONT_METRICS &metrics() const { return *metrics_; }
  // The alpha (0-255) of a level: level * 255 / full, exactly, as a product.
  unsigned alpha(unsigned level) const { return level * step_; }
  unsigned next();  // the level of the next pixel
  // What the levels are read from: the glyph's own bytes and the font's depth.
  const uint8_t *bytes() const { return data_; }
  size_t size() const { return length_; }
  unsigned bpp() const { return bpp_; }

 private:
  unsigned nibble();

  const uint8_t *data_;
  size_t length_;       // bytes of the glyph
  size_t position_ = 0; // bits (plain) or half bytes (run-length coded) read
  const uFONT_METRICS *metrics_;
  unsigned bpp_, full_, step_;
  bool coded_;
  unsigned run_ = 0, run_level_ = 0;  // pixels left of the current run, and their level
};

// Inline: the drawer asks for every pixel of every glyph.
inline unsigned Pixels::nibble() {
  if (position_ / 2 >= length_) return 0xE;  // past the end: empty
  const unsigned b = data_[position_ / 2];
  const unsigned n = position_ % 2 ? b & 0xF : b >> 4;
  ++position_;
  return n;
}

inline unsigned Pixels::next() {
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
