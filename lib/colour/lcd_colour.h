/* Colours in the panel's RGB565 format, to and from 8-bit channels. */
#ifndef LCD_COLOUR_H
#define LCD_COLOUR_H

#include <stdint.h>

/* The RGB565 colour of an 8-bit red, green and blue: the top 5, 6 and 5 bits of each, red highest.
 * The one packing for every picture that meets the panel (BMP loading, image conversion). */
static inline uint16_t lcd_rgb565(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint16_t)(((unsigned)(red >> 3) << 11) | ((unsigned)(green >> 2) << 5) | (unsigned)(blue >> 3));
}

/* The 8-bit red, green and blue an RGB565 colour stands for, into rgb[0..2]: each channel widened by
 * repeating its high bits, so that full intensity stays 255. */
static inline void lcd_rgb888(uint16_t colour, uint8_t rgb[3]) {
  const unsigned red = colour >> 11, green = (colour >> 5) & 0x3Fu, blue = colour & 0x1Fu;
  rgb[0] = (uint8_t)((red << 3) | (red >> 2));
  rgb[1] = (uint8_t)((green << 2) | (green >> 4));
  rgb[2] = (uint8_t)((blue << 3) | (blue >> 2));
}

/* Two alpha formulas, one for each kind of source. Both round (a * alpha + b * (255 - alpha)) / 255
 * to nearest, give the under colour at alpha 0 and the over colour at 255, and differ by at most one
 * step of a field; they differ on 18.4 % of 5-bit field and alpha pairs, because one packs after
 * blending in 8 bits (black at alpha 64 over 0x0800: 0x0800 by lcd_blend565, 0x0000 through
 * lcd_over and lcd_rgb565).
 *
 * lcd_blend565: an RGB565 colour over an RGB565 colour, field by field (red and blue of 5 bits,
 * green of 6). Nothing finer than a field is known of either, so the result is the nearest field
 * value. Paint_BlendColor and Paint_BlendPixel (smooth shapes, text) blend with it. */
static inline uint16_t lcd_blend565(uint16_t under, uint16_t over, uint8_t alpha) {
  const unsigned a = alpha, na = 255u - alpha;
  const unsigned red = ((over >> 11) * a + (under >> 11) * na + 127u) / 255u;
  const unsigned green = (((over >> 5) & 0x3Fu) * a + ((under >> 5) & 0x3Fu) * na + 127u) / 255u;
  const unsigned blue = ((over & 0x1Fu) * a + (under & 0x1Fu) * na + 127u) / 255u;
  return (uint16_t)(red << 11 | green << 5 | blue);
}

/* lcd_over: an 8-bit channel of a picture `over` at opacity alpha on `under`, the canvas's field
 * widened by lcd_rgb888: (over * alpha + under * (255 - alpha) + 127) / 255. The picture's own 8 bits
 * are kept until the one RGB565 step (lcd_rgb565, or a dither that needs them) that every picture
 * takes, so an edge of a picture with alpha keeps its shading; pictures loaded by lcd_image blend
 * with it. */
static inline uint8_t lcd_over(uint8_t over, uint8_t under, uint8_t alpha) {
  return (uint8_t)(((unsigned)over * alpha + (unsigned)under * (255u - alpha) + 127u) / 255u);
}

#endif
