// Glyph lookup in masked ranges: a present code point's glyph is the range's first glyph plus the
// present code points before it, counted here one bit at a time.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ufont.h"

namespace {

TEST(Lookup, AMaskedRangeGivesEachPresentCodePointTheNextGlyph) {
  std::mt19937 random(12);
  // Ranges of 1 to 256 code points, around the 64-bit words the counting goes by; masks sparse,
  // dense and full, each range's glyphs following the one before.
  for (const uint32_t length : {1u, 7u, 8u, 9u, 63u, 64u, 65u, 127u, 128u, 129u, 200u, 255u, 256u}) {
    for (const unsigned density : {1u, 2u, 7u, 8u}) {
      const uint32_t first = 0x4E00 + 3;
      std::vector<uint8_t> masks(2 + (length + 7) / 8, 0);  // two bytes ahead: the mask need not start a word
      std::vector<bool> present(length);
      uint32_t glyphs = 0;
      for (uint32_t k = 0; k < length; ++k) {
        present[k] = density == 8 || random() % 8 < density;
        if (present[k]) masks[2 + k / 8] = static_cast<uint8_t>(masks[2 + k / 8] | 1u << (k % 8));
        glyphs += present[k];
      }
      const uFONT_RANGE ranges[] = {{0x20, 0x7E, 0, UFONT_DENSE}, {first, first + length - 1, 95, 2}};
      const uFONT font = {ranges, 2, masks.data(), nullptr, 95 + glyphs, nullptr, 0, nullptr, 1, 16, 12, nullptr, "masked"};
      int32_t next = 95;
      for (uint32_t k = 0; k < length; ++k) {
        ASSERT_EQ(ufont_find(&font, first + k), present[k] ? next : -1) << "range of " << length << ", code point " << k;
        next += present[k];
      }
      EXPECT_EQ(ufont_find(&font, first + length), -1);
      EXPECT_EQ(ufont_find(&font, first - 1), -1);
    }
  }
}

}  // namespace
