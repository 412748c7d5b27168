// Drawing a decoded picture into the current canvas. Internal to lcd_image.
#pragma once

#include <cstdint>

#include "GUI_Image.h"
#include "picture.h"

namespace lcd_image {

// Where a picture of the given size goes for `place` (null: the default box): the box's size and
// the picture's drawn size and top-left corner, in logical canvas coordinates.
struct Fitted {
  int64_t box_w = 0, box_h = 0;
  int64_t width = 0, height = 0, left = 0, top = 0;
};
Fitted fit(uint32_t picture_width, uint32_t picture_height, const IMAGE_PLACE *place);

// Draws `picture` as GUI_Image.h describes, in the box `place` (null: the default box).
void draw_picture(const Picture &picture, const IMAGE_PLACE *place);

}  // namespace lcd_image
