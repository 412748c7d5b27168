#include "touch_map.h"

#include "GUI_Geometry.h"
#include "jd9853.h"

extern "C" bool touch_map_to_canvas(const PAINT *paint, uint16_t touch_x, uint16_t touch_y, uint16_t *x,
                                    uint16_t *y) {
  // The controller's x axis is mounted mirrored to the panel's columns; its y matches the rows.
  if (touch_x >= JD9853_WIDTH) return false;
  const unsigned bx = JD9853_WIDTH - 1u - touch_x;
  const unsigned by = touch_y;
  if (bx >= paint->WidthMemory || by >= paint->HeightMemory) return false;
  // The canvas's own mapping, run backwards from the buffer cell under the finger.
  const gui_geometry::Mapping mapping = gui_geometry::mapping_of(*paint);
  if (!mapping.valid) return false;
  *x = static_cast<uint16_t>(mapping.logical_x(static_cast<int32_t>(bx), static_cast<int32_t>(by)));
  *y = static_cast<uint16_t>(mapping.logical_y(static_cast<int32_t>(bx), static_cast<int32_t>(by)));
  return true;
}
