// Scaling a picture with a tent filter, only the part that will be seen. Internal to lcd_image.
#pragma once

#include <cstdint>

#include "picture.h"

namespace lcd_image {

// Columns [x0, x1) and rows [y0, y1) of `source` scaled to width x height: a tent of one output
// pixel's width (never narrower than one source pixel) on alpha-weighted colours. The result is
// (x1 - x0) x (y1 - y0).
Picture resample(const Picture &source, uint32_t width, uint32_t height, uint32_t x0, uint32_t x1, uint32_t y0,
                 uint32_t y1);

}  // namespace lcd_image
