/* Maps touch points of this module's AXS5106L onto the logical coordinates of a canvas. */
#ifndef TOUCH_MAP_H
#define TOUCH_MAP_H

#include <stdbool.h>
#include <stdint.h>

#include "GUI_Paint.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Maps the touch point (touch_x, touch_y), in the controller's coordinates as get_touch_data reports
 * them, to the logical point of `paint` under the finger, so that Paint_SetPixel(*x, *y, ...) paints
 * exactly there.
 *
 * The canvas is taken to be shown as it is with its buffer cell (0, 0) at panel pixel (0, 0), as
 * jd9853_flush(0, 0, WidthMemory - 1, HeightMemory - 1, paint->Image) shows it; its rotation and
 * mirroring are undone in the reverse order of Paint_SetPixel. On this module the controller's x runs
 * against the panel's columns (panel column = 171 - touch x) and its y along the rows.
 *
 * Returns false, leaving *x and *y unchanged, when the finger is outside the canvas's buffer or the
 * canvas holds a rotation or mirroring that Paint_SetPixel would not draw with. */
bool touch_map_to_canvas(const PAINT *paint, uint16_t touch_x, uint16_t touch_y, uint16_t *x, uint16_t *y);

#ifdef __cplusplus
}
#endif

#endif
