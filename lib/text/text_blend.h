// Antialiased pixels over the canvas, private to lib/text: the formula of GUI_DrawText.h.
#pragma once

#include <cstdint>

namespace text_blend {

// Each field of fg at alpha over dst: (fg * alpha + dst * (255 - alpha) + 127) / 255.
uint16_t mix(uint16_t dst, uint16_t fg, unsigned alpha);

// Logical pixel (x, y), inside the canvas, becomes mix(what it holds, fg, alpha); alpha 255 writes fg
// without reading, alpha 0 leaves it alone.
void blend_pixel(uint16_t x, uint16_t y, uint16_t fg, unsigned alpha);

}  // namespace text_blend
