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
  unsigned full() const { return full_; }
  unsigned next();  // the level of the next pixel

 private:
  unsigned nibble();

  const uint8_t *data_;
  size_t length_;       // bytes of the glyph
  size_t position_ = 0; // bits (plain) or half bytes (run-length coded) read
  const uFONT_METRICS *metrics_;
  unsigned bpp_, full_;
  bool coded_;
  unsigned run_ = 0, run_level_ = 0;  // pixels left of the current run, and their level
};

}  // namespace ufont_glyph
