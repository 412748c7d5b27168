// A canvas that owns its cells, for Python: the library's global canvas is pointed at it for
// the duration of each call.
#pragma once

#include <pybind11/pybind11.h>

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

namespace touchlcd {

// False for an object made by Canvas.__new__ alone: pybind11 would hand its methods fresh
// uninitialised memory in place of the C++ Canvas that was never built.
bool canvas_constructed(PyObject *object);

}  // namespace touchlcd

namespace pybind11::detail {

// Refuses such an object before any method runs; declared beside the type, so that every file that
// binds a Canvas uses it. (The buffer protocol asks canvas_constructed itself: a C++ exception in
// its conversion would end the process.)
template <>
class type_caster<touchlcd::Canvas> : public type_caster_base<touchlcd::Canvas> {
 public:
  bool load(handle src, bool convert) {
    if (!touchlcd::canvas_constructed(src.ptr())) {
      throw type_error("this Canvas was never set up (its __init__ did not run): make one with touchlcd.Canvas()");
    }
    return type_caster_base<touchlcd::Canvas>::load(src, convert);
  }
};

}  // namespace pybind11::detail
