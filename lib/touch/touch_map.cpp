#include "touch_map.h"

#include "jd9853.h"

extern "C" bool touch_map_to_canvas(const PAINT *paint, uint16_t touch_x, uint16_t touch_y, uint16_t *x,
                                    uint16_t *y) {
  // The controller's x axis is mounted mirrored to the panel's columns; its y matches the rows.
  if (touch_x >= JD9853_WIDTH) return false;
  unsigned bx = JD9853_WIDTH - 1u - touch_x;
  unsigned by = touch_y;
  const unsigned w = paint->WidthMemory;
  const unsigned h = paint->HeightMemory;
  if (bx >= w || by >= h || paint->Mirror > MIRROR_ORIGIN) return false;

  // Paint_SetPixel rotates, then mirrors in buffer coordinates; undo the mirroring first.
  if (paint->Mirror & MIRROR_HORIZONTAL) bx = w - 1u - bx;
  if (paint->Mirror & MIRROR_VERTICAL) by = h - 1u - by;

  unsigned lx = 0;
  unsigned ly = 0;
  switch (paint->Rotate) {
    case 0:
      lx = bx;
      ly = by;
      break;
    case 90:
      lx = by;
      ly = w - 1u - bx;
      break;
    case 180:
      lx = w - 1u - bx;
      ly = h - 1u - by;
      break;
    case 270:
      lx = h - 1u - by;
      ly = bx;
      break;
    default:
      return false;
  }
  *x = static_cast<uint16_t>(lx);
  *y = static_cast<uint16_t>(ly);
  return true;
}
