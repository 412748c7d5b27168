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

/* An 8-bit channel `over` at opacity alpha (0 transparent, 255 opaque) on `under`, rounded to
 * nearest: (over * alpha + under * (255 - alpha) + 127) / 255. Pictures with alpha are blended in
 * 8-bit channels over the widened canvas colour, then packed. */
static inline uint8_t lcd_over(uint8_t over, uint8_t under, uint8_t alpha) {
  return (uint8_t)(((unsigned)over * alpha + (unsigned)under * (255u - alpha) + 127u) / 255u);
}

#endif
