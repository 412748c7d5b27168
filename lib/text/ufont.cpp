// Glyph lookup in a Unicode font and the size of its tables.
#include "ufont.h"

#include <algorithm>
#include <bit>

#include "ufont_glyph.h"

namespace {

// Set bits among the first n of the mask starting at `bits`, least significant bit first.
uint32_t count_bits(const uint8_t *bits, uint32_t n) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < n / 8; ++i) count += static_cast<uint32_t>(std::popcount(bits[i]));
  if (n % 8) count += static_cast<uint32_t>(std::popcount(static_cast<uint8_t>(bits[n / 8] & ((1u << (n % 8)) - 1))));
  return count;
}

}  // namespace

int32_t ufont_find(const uFONT *font, uint32_t cp) {
  if (font == nullptr || font->ranges == nullptr) return -1;
  const uFONT_RANGE *end = font->ranges + font->range_count;
  const uFONT_RANGE *r = std::upper_bound(font->ranges, end, cp,
                                          [](uint32_t c, const uFONT_RANGE &range) { return c < range.first; });
  if (r == font->ranges) return -1;
  --r;
  if (cp > r->last) return -1;
  const uint32_t k = cp - r->first;
  uint32_t glyph = r->glyph + k;
  if (r->mask != UFONT_DENSE) {
    const uint8_t *bits = font->masks + r->mask;
    if (!(bits[k / 8] >> (k % 8) & 1)) return -1;
    glyph = r->glyph + count_bits(bits, k);
  }
  return glyph < font->glyph_count ? static_cast<int32_t>(glyph) : -1;
}

size_t ufont_bytes(const uFONT *font) {
  size_t mask_bytes = 0;
  for (uint32_t i = 0; i < font->range_count; ++i) {
    const uFONT_RANGE &r = font->ranges[i];
    if (r.mask != UFONT_DENSE) mask_bytes = std::max<size_t>(mask_bytes, r.mask + (r.last - r.first) / 8 + 1);
  }
  return font->range_count * sizeof(uFONT_RANGE) + mask_bytes + (font->glyph_count + 1) * sizeof(uint32_t) +
         font->metrics_count * sizeof(uFONT_METRICS) + ufont_glyph::offset(font->glyphs[font->glyph_count]);
}
