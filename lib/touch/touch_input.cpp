#include "touch_input.h"

#include "axs5106l.h"
#include "touch_map.h"

extern "C" bool touch_read_mapped(const PAINT *paint, touch_data_t *mapped) {
  touch_data_t report{};
  *mapped = {};
  // A failed read says nothing about the finger: like no report, it leaves a touch under way to the
  // recogniser's timeout, and half a report puts no point anywhere.
  if (axs5106l_read_touch(&report) != AXS5106L_READ_OK || report.touch_num == 0) return false;
  for (uint16_t i = 0; i < report.touch_num; ++i) {
    touch_coords_t &to = mapped->coords[mapped->touch_num];
    if (touch_map_to_canvas(paint, report.coords[i].x, report.coords[i].y, &to.x, &to.y)) ++mapped->touch_num;
  }
  return true;
}

extern "C" bool touch_poll_gestures(gesture_tracker_t *tracker, const PAINT *paint, uint32_t now_ms) {
  touch_data_t mapped;
  touch_read_mapped(paint, &mapped);
  if (mapped.touch_num == 0) {
    gesture_idle(tracker, now_ms);
    return false;
  }
  gesture_report(tracker, &mapped, now_ms);
  return true;
}
