// From the touch controller's coordinates to the touchscreen's: the panel's rotation (the canvas's
// geometry, so that a finger lands on the pixel a program at that rotation drew under it), then an
// optional affine calibration in libinput's matrix form.
#pragma once

#include "GUI_Paint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace touchd {

// Row-major 2 x 3 matrix on coordinates normalised to 0..1 across each axis:
// x' = a x + b y + c, y' = d x + e y + f (libinput's LIBINPUT_CALIBRATION_MATRIX, first two rows).
using Calibration = std::array<double, 6>;
constexpr Calibration kIdentity = {1, 0, 0, 0, 1, 0};

// "a,b,c,d,e,f": six numbers as host_io::parse_scientific reads them ("1", "-0.5", "1e0"); nullopt
// for anything else (a space, a seventh number, "0x1", "inf").
std::optional<Calibration> parse_calibration(const std::string &text);

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point &) const = default;
};

class TouchTransform {
 public:
  // rotation: 0, 90, 180 or 270 (anything else maps as 0; callers check with is_rotation).
  TouchTransform(uint16_t rotation, const Calibration &calibration);
  static bool is_rotation(long degrees);
  // The touchscreen's size at this rotation: its axes run 0..width-1 and 0..height-1.
  int32_t width() const { return canvas_.Width; }
  int32_t height() const { return canvas_.Height; }
  // A controller point beyond the panel's edge is taken at the edge.
  Point map(uint16_t touch_x, uint16_t touch_y) const;

 private:
  PAINT canvas_{};
  Calibration calibration_;
};

}  // namespace touchd
