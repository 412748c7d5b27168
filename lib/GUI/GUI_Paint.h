/* Off-screen drawing: the canvas and its coordinate mapping, shapes, text and numbers. */
#ifndef GUI_PAINT_H
#define GUI_PAINT_H

#include <stdint.h>

#include "fonts.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The four enumerations below hold unsigned 32-bit values; C++ sees the fixed type, so that any
 * value a caller passes (including ones without an enumerator) is well defined. */
#ifdef __cplusplus
#define PAINT_ENUM_U32 : uint32_t
#else
#define PAINT_ENUM_U32
#endif

/* ---- Canvas ---------------------------------------------------------------------------------- */

/* The current canvas. The buffer belongs to the caller; the library never allocates or frees it. */
typedef struct {
  uint16_t *Image;       /* buffer of WidthByte x HeightByte cells */
  uint16_t Width;        /* logical width, after rotation */
  uint16_t Height;       /* logical height, after rotation */
  uint16_t WidthMemory;  /* buffer width in pixels */
  uint16_t HeightMemory; /* buffer height in pixels */
  uint16_t Color;        /* colour given to Paint_NewImage; stored only */
  uint16_t Rotate;       /* rotation in degrees */
  uint16_t Mirror;       /* one of the MIRROR_ values */
  uint16_t WidthByte;    /* row stride in cells */
  uint16_t HeightByte;   /* number of cell rows */
  uint16_t Depth;        /* 1: one bit per pixel, eight per cell; anything else: 16 bits per pixel */
  uint8_t Mode;          /* unused, stays 0 */
} PAINT;

extern PAINT Paint;

/* Mirroring, applied in buffer coordinates after the rotation. */
enum {
  MIRROR_NONE = 0x00u,
  MIRROR_HORIZONTAL = 0x01u,
  MIRROR_VERTICAL = 0x02u,
  MIRROR_ORIGIN = 0x03u
};

/* Makes `image` the current canvas of Width x Height pixels (buffer size), with the given rotation
 * (0, 90, 180 or 270), colour (stored only) and layout (Depth 1: 1 bit per pixel, else 16 bits).
 * Mirroring goes back to MIRROR_NONE. Prints nothing and leaves the buffer alone. */
void Paint_NewImage(uint16_t *image, uint16_t Width, uint16_t Height, uint16_t Rotate, uint16_t Color,
                    uint16_t Depth);
/* Replaces the buffer pointer and nothing else. */
void Paint_SelectImage(uint16_t *image);
/* Sets the rotation (0, 90, 180, 270) and the logical size; other values are refused with a message. */
void Paint_SetRotate(uint16_t Rotate);
/* Sets the mirroring (MIRROR_NONE to MIRROR_ORIGIN); other values are refused with a message. */
void Paint_SetMirroring(uint8_t mirror);
/* Writes one pixel in logical coordinates; points outside the logical area are dropped silently. */
void Paint_SetPixel(uint16_t Xpoint, uint16_t Ypoint, uint16_t Color);
/* Reads the colour at a logical point, where Paint_SetPixel would write it; 0 for a point it would
 * drop. On a one-bit canvas a set pixel reads 0xFFFF, a clear one 0. */
uint16_t Paint_GetPixel(uint16_t Xpoint, uint16_t Ypoint);
/* Writes Color, unchanged (no byte exchange), into every cell of the buffer. */
void Paint_Clear(uint16_t Color);
/* Paints the logical rectangle from (Xstart, Ystart) up to but not including (Xend, Yend). */
void Paint_ClearWindows(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color);
/* Copies a W_Image x H_Image RGB565 image (two bytes per pixel, low byte first, rows without gaps)
 * with its top-left corner at logical (xStart, yStart); pixels beyond the buffer's size are skipped. */
void Paint_DrawImage(const unsigned char *image, uint16_t xStart, uint16_t yStart, uint16_t W_Image,
                     uint16_t H_Image);
/* Copies WidthByte x HeightByte bytes into the cells, one byte per cell (high half 0). */
void Paint_DrawBitMap(const unsigned char *image_buffer);

/* ---- Shapes ---------------------------------------------------------------------------------- */

/* Point size number; also the line width of lines, rectangle edges and circle outlines. */
typedef enum PAINT_ENUM_U32 {
  DOT_PIXEL_1X1 = 1,
  DOT_PIXEL_2X2,
  DOT_PIXEL_3X3,
  DOT_PIXEL_4X4,
  DOT_PIXEL_5X5,
  DOT_PIXEL_6X6,
  DOT_PIXEL_7X7,
  DOT_PIXEL_8X8
} DOT_PIXEL;

/* Where a point's block lies relative to the point. */
typedef enum PAINT_ENUM_U32 { DOT_FILL_AROUND = 1, DOT_FILL_RIGHTUP } DOT_STYLE;

/* Solid, or every third point painted in 0xFFFF. */
typedef enum PAINT_ENUM_U32 { LINE_STYLE_SOLID = 0, LINE_STYLE_DOTTED } LINE_STYLE;

/* Outline only, or filled. */
typedef enum PAINT_ENUM_U32 { DRAW_FILL_EMPTY = 0, DRAW_FILL_FULL } DRAW_FILL;

/* The shapes test their start coordinates against the logical size (a value equal to Width or
 * Height passes, except a circle's centre Y) and, when one lies beyond, print one line and draw
 * nothing. Positions they compute wrap modulo 65536, so pixels left of or above the canvas are
 * dropped by Paint_SetPixel like those beyond it.
 *
 * Sizes: size N paints a block of 2N - 1 columns by 2N rows from (x - N, y - N) with
 * DOT_FILL_AROUND, or (N - 1) x (N - 1) from (x - 1, y - 1) with any other style, for every N:
 * N = 0 paints nothing; N above 8 paints the larger block the same rule gives, cut at the canvas
 * edges, and from 65537 on a block covers every coordinate, so larger N paint the same. */

/* Paints the block of size Dot_Pixel for the point (Xpoint, Ypoint). */
void Paint_DrawPoint(uint16_t Xpoint, uint16_t Ypoint, uint16_t Color, DOT_PIXEL Dot_Pixel, DOT_STYLE Dot_Style);
/* A chain of DOT_FILL_AROUND points of size Line_width from the start towards the end; some
 * slanted lines stop one step short of the end point, while horizontal, vertical and 45-degree
 * lines include both ends. Dotted (LINE_STYLE_DOTTED), every third point is painted 0xFFFF. */
void Paint_DrawLine(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color,
                    DOT_PIXEL Line_width, LINE_STYLE Line_Style);
/* Four solid lines between the corners, or (Draw_Fill not 0) one solid line per row from Ystart up
 * to, not including, Yend. */
void Paint_DrawRectangle(uint16_t Xstart, uint16_t Ystart, uint16_t Xend, uint16_t Yend, uint16_t Color,
                         DOT_PIXEL Line_width, DRAW_FILL Draw_Fill);
/* Bresenham's circle of points of size Line_width, or filled (DRAW_FILL_FULL only) with 1 x 1
 * points; each point off the canvas prints the point's line. Radii from 8346 on, for which the
 * circle's 16-bit decision value would overflow, are refused like a centre off the canvas. */
void Paint_DrawCircle(uint16_t X_Center, uint16_t Y_Center, uint16_t Radius, uint16_t Color, DOT_PIXEL Line_width,
                      DRAW_FILL Draw_Fill);

/* ---- Text and numbers ------------------------------------------------------------------------ */

/* A calendar time; only Hour, Min and Sec are drawn. */
typedef struct {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Min;
  uint8_t Sec;
} PAINT_TIME;

/* In the text operations a background of 0xFFFF means transparent: only ink pixels are written.
 * Paint_DrawChar takes ink then background; all the others take background then ink. */
void Paint_DrawChar(uint16_t Xpoint, uint16_t Ypoint, const char Acsii_Char, const sFONT *Font,
                    uint16_t Color_Foreground, uint16_t Color_Background);
void Paint_DrawString_EN(uint16_t Xstart, uint16_t Ystart, const char *pString, const sFONT *Font,
                         uint16_t Color_Background, uint16_t Color_Foreground);
void Paint_DrawString_CN(uint16_t Xstart, uint16_t Ystart, const char *pString, const cFONT *font,
                         uint16_t Color_Background, uint16_t Color_Foreground);
void Paint_DrawNum(uint16_t Xpoint, uint16_t Ypoint, int32_t Nummber, const sFONT *Font, uint16_t Color_Background,
                   uint16_t Color_Foreground);
void Paint_DrawFloatNum(uint16_t Xpoint, uint16_t Ypoint, double Nummber, uint8_t Decimal_Point, const sFONT *Font,
                        uint16_t Color_Background, uint16_t Color_Foreground);
void Paint_DrawTime(uint16_t Xstart, uint16_t Ystart, const PAINT_TIME *pTime, const sFONT *Font,
                    uint16_t Color_Background, uint16_t Color_Foreground);

#ifdef __cplusplus
}
#endif

#endif
