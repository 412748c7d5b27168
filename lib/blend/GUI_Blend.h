/* Colours at an alpha over the current canvas, in RGB565. */
#ifndef GUI_BLEND_H
#define GUI_BLEND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Each field of the result (red and blue of 5 bits, green of 6) is
 *     (src * alpha + dst * (255 - alpha) + 127) / 255     (integer division)
 * of the same field of the two colours: alpha 0 gives dst and 255 gives src, exactly
 * (lcd_blend565 of lcd_colour.h, which also tells how pictures with alpha blend instead). */
uint16_t Paint_BlendColor(uint16_t dst, uint16_t src, uint8_t alpha);

/* Paints Color at the given alpha over logical pixel (Xpoint, Ypoint) of the current canvas, reading
 * and writing it through Paint_GetPixel and Paint_SetPixel, so that rotation and mirroring apply.
 * Alpha 0 leaves the pixel alone; alpha 255 writes Color without reading. Points outside the
 * logical area, negative ones included, are dropped. */
void Paint_BlendPixel(int32_t Xpoint, int32_t Ypoint, uint16_t Color, uint8_t Alpha);

/* Paint_BlendPixel(Xstart + i, Ypoint, Color, Alpha[i]) for each i below Count, the same pixels
 * changed the same way, with the canvas's rotation and mirroring resolved once for the row. */
void Paint_BlendRow(int32_t Xstart, int32_t Ypoint, uint16_t Color, const uint8_t *Alpha, uint32_t Count);

#ifdef __cplusplus
}
#endif

#endif
