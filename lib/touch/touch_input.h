/* Glue for programs: one poll of the touch controller, fed to the gesture recogniser in canvas coordinates. */
#ifndef TOUCH_INPUT_H
#define TOUCH_INPUT_H

#include <stdbool.h>
#include <stdint.h>

#include "GUI_Paint.h"
#include "gesture.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the controller once (axs5106l_read_touch). When that gives a report with a point, returns true
 * with its points mapped onto `paint` in `mapped` (points off the canvas left out, so touch_num may be
 * 0); otherwise (no new report, a release, a failed read) false with no point. */
bool touch_read_mapped(const PAINT *paint, touch_data_t *mapped);
/* Reads the controller once as touch_read_mapped does. When that gives a report, maps its points onto `paint` with touch_map_to_canvas
 * (points off the canvas are left out) and feeds them to the tracker with gesture_report; otherwise tells the
 * tracker of the idle time with gesture_idle. Returns true when a point reached the tracker. */
bool touch_poll_gestures(gesture_tracker_t *tracker, const PAINT *paint, uint32_t now_ms);

#ifdef __cplusplus
}
#endif

#endif
