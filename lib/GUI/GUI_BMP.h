/* BMP loading into the current canvas. */
#ifndef GUI_BMP_H
#define GUI_BMP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The records match the file byte for byte (little-endian fields, no gaps). */
#pragma pack(push, 1)

/* File header, file offsets 0 to 13. */
typedef struct BMP_FILE_HEADER {
  uint16_t bType;      /* signature; not tested */
  uint32_t bSize;      /* file size; not used */
  uint16_t bReserved1;
  uint16_t bReserved2;
  uint32_t bOffset;    /* offset of the pixel array from the start of the file */
} BMPFILEHEADER;

/* The first 40 bytes of the info header, file offsets 14 to 53, whatever bInfoSize says. */
typedef struct BMP_INFO {
  uint32_t bInfoSize;    /* size of the info header in the file; the palette follows it */
  uint32_t bWidth;       /* pixels per row */
  uint32_t bHeight;      /* rows, bottom row first; read as a negative int32 the rows run top row first */
  uint16_t bPlanes;
  uint16_t bBitCount;    /* 1, 4, 8, 16, 24 or 32 */
  uint32_t bCompression; /* 0: uncompressed; consulted for 16-bit pixels only */
  uint32_t bmpImageSize;
  uint32_t bXPelsPerMeter;
  uint32_t bYPelsPerMeter;
  uint32_t bClrUsed;     /* not used: the palette has 2^bBitCount entries */
  uint32_t bClrImportant;
} BMPINF;

/* A palette entry without its reserved byte. */
typedef struct RGB_QUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
} RGBQUAD;

/* A 24-bit pixel (first three fields) or a 32-bit one (a is ignored). */
typedef struct ARGB_QUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t a;
} ARGBQUAD;

#pragma pack(pop)

/* Paints the uncompressed BMP file at `path` (1, 4, 8, 16, 24 or 32 bits per pixel) into the
 * current canvas through Paint_SetPixel, its top-left pixel at logical (0, 0). Progress and
 * refusals go to standard output, short reads of the pixel array to standard error (one report
 * per row from the first short one on). Always returns 0. */
uint8_t GUI_ReadBmp(const char *path);

#ifdef __cplusplus
}
#endif

#endif
