// Small PNG helpers over libpng: 8-bit RGB pictures in, 8-bit RGB pictures out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lcd_colour.h"

namespace pngio {

// An 8-bit RGB picture, rows top first, three bytes (red, green, blue) per pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// Writes `image` to `path` whole or not at all (see whole_file.h); returns false (with `error`
// set) when the file cannot be written.
bool write_png(const std::string& path, const RgbImage& image, std::string* error = nullptr);

// Reads any PNG (palette, grey, alpha and 16-bit ones are reduced to 8-bit RGB; alpha is
// composited over white). Returns false with `error` set when the file is missing or not a PNG.
bool read_png(const std::string& path, RgbImage* image, std::string* error = nullptr);

// The same for a file already read into `bytes`; `name` is what error messages call it.
bool read_png_bytes(const std::vector<uint8_t>& bytes, const std::string& name, RgbImage* image,
                    std::string* error = nullptr);

// An RGB565 colour in 8-bit channels, for the pictures written here (lcd_rgb888).
inline void rgb888(uint16_t c, uint8_t* out) { lcd_rgb888(c, out); }

}  // namespace pngio
