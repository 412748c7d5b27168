// Paint_DrawPictureRGBA: pixels a caller decoded itself, placed, scaled and dithered as a file is.
#include <cstring>

#include "GUI_Image.h"
#include "file_bytes.h"
#include "place.h"

// Checks the caller's pixels, copies them row by row into a tightly packed Picture and hands that
// to draw_picture. The stride is in bytes and may exceed width * 4, in which case the padding is
// left behind. Returns 0 once drawn, or 1 after reporting the reason, before anything is allocated
// or painted.
int Paint_DrawPictureRGBA(const uint8_t *rgba, uint32_t width, uint32_t height, size_t stride,
                          const IMAGE_PLACE *place) {
  if (rgba == nullptr) {
    lcd_image::report("Paint_DrawPictureRGBA", nullptr, "no pixels");
    return 1;
  }
  const std::string refusal = lcd_image::size_refusal(width, height);
  if (!refusal.empty() || stride < static_cast<size_t>(width) * 4) {
    lcd_image::report("Paint_DrawPictureRGBA", nullptr, refusal.empty() ? "rows shorter than the width" : refusal);
    return 1;
  }
  lcd_image::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(picture.rgba.data() + static_cast<size_t>(y) * width * 4, rgba + y * stride,
                static_cast<size_t>(width) * 4);
  lcd_image::draw_picture(picture, place);
  return 0;
}
