// The two alpha formulas of lcd_colour.h side by side, over every field value and alpha: where they
// must agree and how far they may part.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "lcd_colour.h"

namespace {

// The red field of a colour over another through the picture path: both widened to 8 bits,
// blended there, packed again.
unsigned picture_red(unsigned under, unsigned over, uint8_t alpha) {
  uint8_t below[3], above[3];
  lcd_rgb888(static_cast<uint16_t>(under << 11), below);
  lcd_rgb888(static_cast<uint16_t>(over << 11), above);
  return lcd_rgb565(lcd_over(above[0], below[0], alpha), 0, 0) >> 11;
}

TEST(Alpha, TheFormulasAgreeAtTheEndsAndPartByAtMostOneStep) {
  for (unsigned under = 0; under < 32; ++under) {
    for (unsigned over = 0; over < 32; ++over) {
      for (unsigned a = 0; a < 256; ++a) {
        const auto alpha = static_cast<uint8_t>(a);
        const unsigned canvas = lcd_blend565(static_cast<uint16_t>(under << 11), static_cast<uint16_t>(over << 11), alpha) >> 11;
        const unsigned picture = picture_red(under, over, alpha);
        if (a == 0 || a == 255) {
          ASSERT_EQ(canvas, a == 0 ? under : over) << under << " " << over << " " << a;
          ASSERT_EQ(picture, canvas) << under << " " << over << " " << a;
        }
        ASSERT_LE(std::abs(static_cast<int>(canvas) - static_cast<int>(picture)), 1) << under << " " << over << " " << a;
      }
    }
  }
}

TEST(Alpha, EachFieldBlendsOnItsOwn) {
  // Green has six bits; a carry or borrow between fields would show in the neighbours.
  EXPECT_EQ(lcd_blend565(0x0000, 0xFFFF, 128), 0x8410);
  EXPECT_EQ(lcd_blend565(0xF800, 0x07E0, 128), 0x7C00);
  EXPECT_EQ(lcd_blend565(0x001F, 0x07E0, 128), 0x040F);
}

TEST(Alpha, PicturesPackAfterBlendingInEightBits) {
  // Black at alpha 64 over the darkest red: a field blend keeps it, the picture path rounds its
  // 8-bit value (6) and packs it to 0.
  EXPECT_EQ(lcd_blend565(0x0800, 0x0000, 64), 0x0800);
  EXPECT_EQ(picture_red(1, 0, 64), 0u);
}

}  // namespace
