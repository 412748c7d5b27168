/* Colours in the panel's RGB565 format, from 8-bit channels. */
#ifndef LCD_COLOUR_H
#define LCD_COLOUR_H

#include <stdint.h>

/* The RGB565 colour of an 8-bit red, green and blue: the top 5, 6 and 5 bits of each, red highest.
 * The one packing for every picture that meets the panel (BMP loading, image conversion). */
static inline uint16_t lcd_rgb565(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint16_t)(((unsigned)(red >> 3) << 11) | ((unsigned)(green >> 2) << 5) | (unsigned)(blue >> 3));
}

#endif
