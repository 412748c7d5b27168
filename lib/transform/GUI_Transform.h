/* RGB565 images drawn scaled and rotated onto the current canvas, and canvas regions read back.
 *
 * Images are in Paint_DrawImage's layout: two bytes per pixel, low byte first, rows top first
 * without gaps. Positions here are continuous: pixel (i, j) covers the square from (i, j) to
 * (i + 1, j + 1), so an image's centre is (W / 2, H / 2). Each canvas pixel the drawn image covers
 * takes the image's colour at the point its centre maps back to: the nearest image pixel, or the
 * bilinear mix of the four around it (per RGB565 field, with weights in 1/256 of a pixel, rounded;
 * image pixels beyond the edge repeat the edge). Pixels of the colour `transparent` (0 to 0xFFFF; TRANSFORM_OPAQUE for none)
 * are not drawn; bilinear mixes leave them out and draw where they make up less than half the
 * weight. Pixels go through Paint_SetPixel, so they are clipped to the canvas and rotation and
 * mirroring apply. Unscaled and unrotated (and quarter-turn) draws at whole positions copy the
 * image's pixels exactly, in both filters. */
#ifndef GUI_TRANSFORM_H
#define GUI_TRANSFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum { TRANSFORM_NEAREST = 0, TRANSFORM_BILINEAR = 1 } TRANSFORM_FILTER;

/* No transparent colour. */
#define TRANSFORM_OPAQUE (-1)

/* Draws the W_Image x H_Image image stretched to W_Draw x H_Draw canvas pixels with its top-left
 * corner at (xStart, yStart), which may lie off the canvas. */
void Paint_DrawImageScaled(const unsigned char *image, uint16_t W_Image, uint16_t H_Image, int32_t xStart,
                           int32_t yStart, uint16_t W_Draw, uint16_t H_Draw, TRANSFORM_FILTER filter,
                           int32_t transparent);

/* Draws the image scaled by `scale` (above 0) and turned clockwise on the screen by `angle_deg`
 * about its point (xPivotImage, yPivotImage), which lands on canvas point (xPivot, yPivot).
 * Multiples of 90 degrees are taken as exact quarter turns. Non-finite or non-positive arguments
 * draw nothing. */
void Paint_DrawImageRotated(const unsigned char *image, uint16_t W_Image, uint16_t H_Image, double xPivotImage,
                            double yPivotImage, double xPivot, double yPivot, double angle_deg, double scale,
                            TRANSFORM_FILTER filter, int32_t transparent);

/* Reads the W x H logical region of the current canvas from (xStart, yStart) into `out` (2 * W * H
 * bytes) in the image layout above, through Paint_GetPixel: so a region of a canvas can be drawn
 * scaled or rotated, onto the same canvas or, after Paint_SelectImage, another. Points off the
 * canvas read as 0. */
void Paint_ReadRegion(uint16_t xStart, uint16_t yStart, uint16_t W, uint16_t H, unsigned char *out);

#ifdef __cplusplus
}
#endif

#endif
