/*
 * Lays a 5-6-5 colour over the canvas by reading the pixel, weighing red, green and blue apart and
 * writing the sum back.
 */
#include "text_blend.h"

#include "GUI_Paint.h"

namespace text_blend {

namespace {

// Adding 127 rounds to nearest: 31 over 0 at alpha 128 gives 4095 / 255 = 16.
constexpr unsigned field(unsigned dst, unsigned fg, unsigned alpha) { return (fg * alpha + dst * (255u - alpha) + 127u) / 255u; }

}  // namespace

uint16_t mix(uint16_t dst, uint16_t fg, unsigned alpha) {
  return static_cast<uint16_t>(field(dst >> 11, fg >> 11, alpha) << 11 |
                               field(dst >> 5 & 0x3Fu, fg >> 5 & 0x3Fu, alpha) << 5 | field(dst & 0x1Fu, fg & 0x1Fu, alpha));
}

void blend_pixel(uint16_t x, uint16_t y, uint16_t fg, unsigned alpha) {
  if (alpha == 0) return;
  Paint_SetPixel(x, y, alpha >= 255 ? fg : mix(Paint_GetPixel(x, y), fg, alpha));
}

}  // namespace text_blend
