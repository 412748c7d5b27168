/*
 * Turns source pixels into RGB565 one row at a time, blending RGBA pixels over whatever the output
 * row already holds.
 */
#include "convert.h"

#include <cstring>

namespace touchlcd {

uint16_t blend_over(const uint8_t *rgba, uint16_t under) {
  const unsigned alpha = rgba[3];
  // Alpha 255 and 0 return without going through 8-bit channels, so a fully clear pixel leaves the
  // value underneath exactly as it was.
  if (alpha == 255) return lcd_rgb565(rgba[0], rgba[1], rgba[2]);
  if (alpha == 0) return under;
  uint8_t below[3];
  lcd_rgb888(under, below);
  const auto a = static_cast<uint8_t>(alpha);
  return lcd_rgb565(lcd_over(rgba[0], below[0], a), lcd_over(rgba[1], below[1], a), lcd_over(rgba[2], below[2], a));
}

void convert_row(PixelKind kind, const uint8_t *row, size_t count, uint16_t *out) {
  switch (kind) {
    case PixelKind::rgb8:
      for (size_t i = 0; i < count; ++i, row += 3) out[i] = lcd_rgb565(row[0], row[1], row[2]);
      break;
    case PixelKind::rgba8:
      for (size_t i = 0; i < count; ++i, row += 4) out[i] = blend_over(row, out[i]);
      break;
    case PixelKind::rgb565:
      std::memcpy(out, row, count * sizeof(uint16_t));
      break;
  }
}

}  // namespace touchlcd
