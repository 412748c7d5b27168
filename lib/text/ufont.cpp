// Glyph lookup in a Unicode font and the size of its tables.
#include "ufont.h"

#include <algorithm>

#include "ufont_glyph.h"

namespace {

// Set bits of a word, by pairs, nibbles and bytes: a dozen instructions inline where the baseline
// has no popcount instruction (x86-64's), which makes std::popcount a library call.
constexpr uint32_t popcount(uint64_t v) {
  v -= (v >> 1) & 0x5555'5555'5555'5555u;
  v = (v & 0x3333'3333'3333'3333u) + ((v >> 2) & 0x3333'3333'3333'3333u);
  v = (v + (v >> 4)) & 0x0F0F'0F0F'0F0F'0F0Fu;
  return static_cast<uint32_t>((v * 0x0101'0101'0101'0101u) >> 56);
}

// The first `count` bytes at `bits` (at most 8) as a word, the first byte lowest: mask bit k is bit k.
uint64_t word(const uint8_t *bits, uint32_t count) {
  uint64_t w = 0;
  for (uint32_t i = 0; i < count; ++i) w |= uint64_t{bits[i]} << (8 * i);
  return w;
}

// Set bits among the first n of the mask starting at `bits`, least significant bit first, reading
// no byte past the one that holds bit n - 1.
uint32_t count_bits(const uint8_t *bits, uint32_t n) {
  uint32_t count = 0;
  for (; n >= 64; n -= 64, bits += 8) count += popcount(word(bits, 8));
  if (n != 0) count += popcount(word(bits, (n + 7) / 8) & ((uint64_t{1} << n) - 1));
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
