/* Bitmap fonts: seven monospaced ASCII fonts and two small GB2312 fonts, as constant tables. */
#ifndef FONTS_H
#define FONTS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest two-byte glyph: 32 x 41 pixels, 4 bytes per row. */
#define MAX_HEIGHT_FONT 41
#define MAX_WIDTH_FONT 32

/* An ASCII font: glyphs of codes 32 upwards, each Height rows of (Width + 7) / 8 bytes, MSB leftmost. */
typedef struct _tFont {
  const uint8_t *table;
  uint16_t Width;
  uint16_t Height;
} sFONT;

/* One entry of a two-byte font: a GB2312 code (two bytes >= 0x80) or an ASCII code (first byte, second 0). */
typedef struct {
  unsigned char index[2];
  const char matrix[MAX_HEIGHT_FONT * MAX_WIDTH_FONT / 8];
} CH_CN;

/* A two-byte font: `size` entries, scanned in order by Paint_DrawString_CN. */
typedef struct {
  const CH_CN *table;
  uint16_t size;
  uint16_t ASCII_Width;
  uint16_t Width;
  uint16_t Height;
} cFONT;

extern sFONT Font24;
extern sFONT Font20;
extern sFONT Font16;
extern sFONT Font12;
extern sFONT Font8;

extern cFONT Font12CN;
extern cFONT Font24CN;

/* Font48 (28 x 48) and Font50 (28 x 50), codes 32-127, are defined in font48.cpp and font50.cpp
   but not declared here: a user declares them itself, extern "C" in C++. The tables are generated
   by tools/fontgen (see its README for the source fonts and how to regenerate). */

#ifdef __cplusplus
}
#endif

#endif
