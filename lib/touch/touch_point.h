/* Touch points as the AXS5106L driver reports them and the gesture recogniser and mapping take them. */
#ifndef TOUCH_POINT_H
#define TOUCH_POINT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One touch point in the controller's 12-bit coordinates. */
typedef struct {
  uint16_t x;
  uint16_t y;
} touch_coords_t;

/* One touch report: touch_num (1 or 2 after a successful read) valid entries of coords. */
typedef struct {
  touch_coords_t coords[2];
  uint16_t touch_num;
} touch_data_t;

#ifdef __cplusplus
}
#endif

#endif
