// Pixel conversions between the forms Python hands over and RGB565.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcd_colour.h"

namespace touchlcd {

// An RGBA pixel drawn over the RGB565 colour `under` (lcd_over per 8-bit channel), as RGB565.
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
