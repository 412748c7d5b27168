// Pictures of the current canvas (the global Paint), for people to look at.
#pragma once

#include <string>

#include "pngio.h"

namespace canvas_png {

// The buffer as stored, WidthMemory x HeightMemory pixels, rows top first: what the panel shows
// when the buffer is sent to it. 16-bit cells are decoded as RGB565 with the canvas's byte
// exchange undone; on a 1-bit canvas (Depth 1) a set bit is white and a clear bit black.
// An empty canvas gives an empty picture.
pngio::RgbImage canvas_picture();

// Writes canvas_picture(), each pixel enlarged to scale x scale, to `path`. Returns false with
// `error` set when the canvas is empty, `scale` is below 1 or would make a side longer than
// 16384 pixels, or the file cannot be written.
bool write_canvas_png(const std::string& path, int scale = 1, std::string* error = nullptr);

}  // namespace canvas_png
