// A canvas that owns its cells, for Python: the library's global canvas is pointed at it for
// the duration of each call.
#pragma once

#include <cstdint>
#include <vector>

#include "GUI_Paint.h"

namespace touchlcd {

struct Canvas {
  Canvas(uint16_t width, uint16_t height, uint16_t rotate, uint16_t mirror, uint16_t background);

  // Makes this canvas the library's current one (rotation and mirroring included), silently.
  void select();

  uint16_t logical_width() const { return rotate % 180 == 0 ? width : height; }
  uint16_t logical_height() const { return rotate % 180 == 0 ? height : width; }

  std::vector<uint16_t> cells;  // the panel's byte order: RGB565 high byte first in memory
  uint16_t width, height;       // of the buffer, as the panel shows it
  uint16_t rotate, mirror;
};

}  // namespace touchlcd
