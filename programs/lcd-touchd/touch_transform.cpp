#include "touch_transform.h"

#include "jd9853.h"
#include "touch_map.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace touchd {
namespace {

constexpr size_t kCalibrationValues = 6;

int32_t scale(double normalised, int32_t size) {
  const double value = std::round(normalised * (size - 1));
  return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(size - 1)));
}

}  // namespace

std::optional<Calibration> parse_calibration(const std::string &text) {
  Calibration out{};
  const char *at = text.c_str();
  for (size_t i = 0; i < kCalibrationValues; ++i) {
    if (i > 0 && *at++ != ',') return std::nullopt;
    char *end = nullptr;
    errno = 0;
    out[i] = std::strtod(at, &end);
    if (end == at || errno != 0 || !std::isfinite(out[i])) return std::nullopt;
    at = end;
  }
  if (*at != '\0') return std::nullopt;
  return out;
}

bool TouchTransform::is_rotation(long degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

TouchTransform::TouchTransform(uint16_t rotation, const Calibration &calibration) : calibration_(calibration) {
  // Only the geometry of a canvas the size of the panel: no cells, nothing is drawn.
  canvas_.Rotate = is_rotation(rotation) ? rotation : 0;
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
  const double nx = static_cast<double>(x) / (width() - 1);
  const double ny = static_cast<double>(y) / (height() - 1);
  const Calibration &m = calibration_;
  return {scale(m[0] * nx + m[1] * ny + m[2], width()), scale(m[3] * nx + m[4] * ny + m[5], height())};
}

}  // namespace touchd
