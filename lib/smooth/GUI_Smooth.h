/* Antialiased shapes on the current canvas, in logical coordinates (rotation and mirroring apply).
 *
 * Coordinates are pixel units with integer values at pixel centres, so (10, 20) is the centre of
 * pixel (10, 20), as for the other shapes. Each pixel receives the shape's colour at the alpha
 *     alpha = round(255 * clamp(0.5 - d, 0, 1))
 * where d is the signed distance from the pixel's centre to the shape's edge (negative inside), and
 * is blended over the canvas by Paint_BlendPixel (GUI_Blend.h). A pixel a whole pixel inside is
 * painted exactly; one whose centre lies on the edge gets alpha 128. Lines no wider than a pixel's
 * diagonal (sqrt(2)), where one pixel can hold both edges, give each pixel instead
 *     alpha = round(255 * share)
 * where share is the part of the pixel's square (its centre plus and minus half a pixel each way)
 * that the line covers. Pixels off the canvas are dropped; a shape with a non-finite argument, a
 * negative size or width draws nothing. */
#ifndef GUI_SMOOTH_H
#define GUI_SMOOTH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How the ends of lines and arcs look: a half circle beyond the end, or cut square at the end. */
typedef enum { SMOOTH_CAP_ROUND = 0, SMOOTH_CAP_FLAT = 1 } SMOOTH_CAP;

/* A line of the given width (any positive value) centred on the segment from (x0, y0) to (x1, y1). */
void Paint_DrawSmoothLine(double x0, double y0, double x1, double y1, double width, uint16_t Color, SMOOTH_CAP cap);

/* A ring centred on the circle of radius r: its edges at r - width / 2 and r + width / 2. */
void Paint_DrawSmoothCircle(double xc, double yc, double r, double width, uint16_t Color);

/* The disc of radius r. */
void Paint_FillSmoothCircle(double xc, double yc, double r, uint16_t Color);

/* The part of the ring of Paint_DrawSmoothCircle swept clockwise on the screen from start_deg to
 * end_deg (degrees, 0 at three o'clock, 90 at six o'clock); a sweep of 360 or more is the whole
 * ring. Round caps are half circles of the ring's width; flat ones are cut along the radius. */
void Paint_DrawSmoothArc(double xc, double yc, double r, double width, double start_deg, double end_deg,
                         uint16_t Color, SMOOTH_CAP cap);

/* The rectangle that covers the pixels from (x0, y0) to (x1, y1), both included (its edges half a
 * pixel beyond those centres), with corners rounded to `radius` (clamped to half the shorter side):
 * filled, or an outline of the given width inside its edge. */
void Paint_FillSmoothRoundRect(double x0, double y0, double x1, double y1, double radius, uint16_t Color);
void Paint_DrawSmoothRoundRect(double x0, double y0, double x1, double y1, double radius, double width,
                               uint16_t Color);

/* How opaque the smooth shapes above are drawn from now on: each pixel's alpha becomes
 * (alpha * Opacity + 127) / 255. 255 (the default) draws them as described; 0 draws nothing. Like
 * the current canvas, the setting is one for the whole process. */
void Paint_SetSmoothOpacity(uint8_t Opacity);

/* Colour at `Alpha` over every pixel from (Xstart, Ystart) up to but not including (Xend, Yend). */
void Paint_FillRectAlpha(int32_t Xstart, int32_t Ystart, int32_t Xend, int32_t Yend, uint16_t Color, uint8_t Alpha);

#ifdef __cplusplus
}
#endif

#endif
