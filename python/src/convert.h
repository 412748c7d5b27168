// Pixel conversions between the forms Python hands over and RGB565.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcd_colour.h"

namespace touchlcd {

// The 8-bit channels an RGB565 value stands for, each widened by repeating its high bits.
struct Rgb {
  uint8_t r, g, b;
};
inline Rgb rgb888(uint16_t c) {
  uint8_t rgb[3];
  lcd_rgb888(c, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

// `over` drawn at opacity alpha (0 transparent, 255 opaque) over `under`, per 8-bit channel
// rounded to nearest, then truncated to RGB565: c = (over * alpha + under * (255 - alpha) + 127) / 255.
uint16_t blend_over(const uint8_t *rgba, uint16_t under);

// The kinds of source rows the converters take.
enum class PixelKind {
  rgb8,    // three bytes a pixel, red first
  rgba8,   // four bytes a pixel, red first, straight alpha last
  rgb565,  // one native-endian 16-bit RGB565 value a pixel
};

// Converts `count` pixels of one source row to RGB565 values in `out`; for rgba8, `out` holds the
// pixels underneath on entry and the blended result on return.
void convert_row(PixelKind kind, const uint8_t *row, size_t count, uint16_t *out);

}  // namespace touchlcd
