// Drawing a decoded picture into the current canvas. Internal to lcd_image.
#pragma once

#include "GUI_Image.h"
#include "picture.h"

namespace lcd_image {

// Draws `picture` as GUI_Image.h describes, in the box `place` (null: the default box).
void draw_picture(const Picture &picture, const IMAGE_PLACE *place);

}  // namespace lcd_image
