#include "glyph_cache.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "ufont_glyph.h"

namespace glyph_cache {

namespace {

// Glyphs kept at most: a screen of text uses a few hundred; past this many, all are let go.
constexpr size_t kKept = 2048;

struct Slot {
  bool used = false;
  std::vector<uint8_t> copy;  // the glyph's bytes when decoded
  unsigned bpp = 0;
  Coverage coverage;
};

void decode(ufont_glyph::Pixels &pixels, Coverage &c) {
  const uFONT_METRICS &m = pixels.metrics();
  c.width = m.width;
  c.height = m.height;
  c.alpha.resize(size_t{m.width} * m.height);
  c.first.assign(m.height, 0);
  c.end.assign(m.height, 0);
  for (size_t y = 0; y < m.height; ++y) {
    uint8_t first = m.width, end = 0;
    for (size_t x = 0; x < m.width; ++x) {
      const auto a = static_cast<uint8_t>(pixels.alpha(pixels.next()));
      c.alpha[y * m.width + x] = a;
      if (a != 0) {
        first = std::min(first, static_cast<uint8_t>(x));
        end = static_cast<uint8_t>(x + 1);
      }
    }
    c.first[y] = std::min(first, end);
    c.end[y] = end;
  }
}

}  // namespace

const Coverage &coverage(const uFONT &font, uint32_t glyph) {
  // Per thread, so that text drawn on two threads (each on a canvas of its own) shares nothing.
  thread_local std::unordered_map<const uint8_t *, Slot> slots;
  ufont_glyph::Pixels pixels(font, glyph);
  const uFONT_METRICS &m = pixels.metrics();
  if (slots.size() >= kKept && slots.find(pixels.bytes()) == slots.end()) slots.clear();
  Slot &slot = slots[pixels.bytes()];
  const bool same = slot.used && slot.bpp == pixels.bpp() &&
                    slot.coverage.width == m.width && slot.coverage.height == m.height &&
                    slot.copy.size() == pixels.size() &&
                    (pixels.size() == 0 || std::memcmp(slot.copy.data(), pixels.bytes(), pixels.size()) == 0);
  if (!same) {
    slot.used = true;
    slot.bpp = pixels.bpp();
    slot.copy.assign(pixels.bytes(), pixels.bytes() + pixels.size());
    decode(pixels, slot.coverage);
  }
  return slot.coverage;
}

}  // namespace glyph_cache
