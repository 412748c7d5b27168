/*
 * Converts touch controller coordinates to touchscreen pixels in two stages: the canvas library's
 * rotation, then an affine calibration on values normalised to 0..1. parse_calibration() yields
 * the six coefficients, the constructor keeps a copy of them beside the canvas geometry, and map()
 * only reads both.
 */
#include "touch_transform.h"

#include "jd9853.h"
#include "touch_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "strict_number.h"

namespace touchd {
namespace {

constexpr size_t kCalibrationValues = 6;

// Clamps while still a double, because casting a value outside int32_t's range is undefined. With
// size 100, 0.5 gives 49.5 and rounds to 50, and 1.2 gives 118.8, rounds to 119 and is held at 99.
int32_t scale(double normalised, int32_t size) {
  const double value = std::round(normalised * (size - 1));
  return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(size - 1)));
}

}  // namespace

std::optional<Calibration> parse_calibration(const std::string &text) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  Calibration out{};
  std::string_view rest = text;
  for (size_t i = 0; i < kCalibrationValues; ++i) {
    // The first five values must end at a comma; the sixth takes all that is left, so a seventh
    // number leaves "0,5" as one piece, which the parser refuses.
    const size_t comma = i + 1 < kCalibrationValues ? rest.find(',') : std::string_view::npos;
    if (i + 1 < kCalibrationValues && comma == std::string_view::npos) return std::nullopt;
    if (!host_io::parse_scientific(rest.substr(0, comma), -kLargest, kLargest, &out[i])) return std::nullopt;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return out;
}

bool TouchTransform::is_rotation(long degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

TouchTransform::TouchTransform(uint16_t rotation, const Calibration &calibration) : calibration_(calibration) {
  // Only the geometry of a canvas the size of the panel: no cells, nothing is drawn.
  canvas_.Rotate = is_rotation(rotation) ? rotation : 0;
  // A quarter turn swaps the logical sides, while WidthMemory and HeightMemory stay the panel's
  // own.
  const bool upright = canvas_.Rotate == 0 || canvas_.Rotate == 180;
  canvas_.WidthMemory = JD9853_WIDTH;
  canvas_.HeightMemory = JD9853_HEIGHT;
  canvas_.Mirror = MIRROR_NONE;
  canvas_.Width = upright ? JD9853_WIDTH : JD9853_HEIGHT;
  canvas_.Height = upright ? JD9853_HEIGHT : JD9853_WIDTH;
}

Point TouchTransform::map(uint16_t touch_x, uint16_t touch_y) const {
  uint16_t x = 0;
  uint16_t y = 0;
  touch_map_to_canvas(&canvas_, std::min<uint16_t>(touch_x, JD9853_WIDTH - 1),
                      std::min<uint16_t>(touch_y, JD9853_HEIGHT - 1), &x, &y);
  // Dividing by the last index, not the size, makes the last pixel exactly 1, so the identity
  // calibration gives x and y back unchanged.
  const double nx = static_cast<double>(x) / (width() - 1);
  const double ny = static_cast<double>(y) / (height() - 1);
  const Calibration &m = calibration_;
  return {scale(m[0] * nx + m[1] * ny + m[2], width()), scale(m[3] * nx + m[4] * ny + m[5], height())};
}

}  // namespace touchd
