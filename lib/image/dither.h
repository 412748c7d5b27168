// The 24-bit to RGB565 step, plain or dithered, by the formulas in GUI_Image.h. Internal to lcd_image.
#pragma once

#include <cstdint>
#include <vector>

#include "GUI_Image.h"

namespace lcd_image {

// The ordered dither's level of an 8-bit value v in `bits` bits at canvas pixel (x, y).
uint8_t ordered_level(uint8_t v, int bits, uint32_t x, uint32_t y);

// Converts the pixels of one area, row by row, left to right. For the diffusion dither, a row of
// `columns` pixels is handed over a pixel at a time (put or skip for each column).
class Quantizer {
 public:
  Quantizer(IMAGE_DITHER dither, uint32_t columns);

  // The RGB565 colour of (red, green, blue) at canvas (x, y), column `column` of the area.
  uint16_t put(uint32_t column, uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue);
  // Column `column` of this row is not drawn: it neither takes nor hands on error.
  void skip(uint32_t column);
  // Ends a row.
  void next_row();

 private:
  IMAGE_DITHER dither_;
  // Error carried to this row and to the next, per column and channel, with a column of margin
  // on each side.
  std::vector<float> here_, below_;
};

}  // namespace lcd_image
