// Uncompressed BMP files to 8-bit RGBA, for the BMP row of the image formats and for the
// converter, which holds pictures to limits of its own. Private to the libraries and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lcd_image {

// Empty when a picture of width x height may be decoded, else why not (said as the error).
using SizeCheck = std::string (*)(long long width, long long height);

// Decodes an uncompressed BMP (1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up or top-down, with
// a 12-, 40-, 52-, 56-, 108- or 124-byte header) of `size` bytes into `rgba` (width * height * 4
// bytes, rows top first), opaque unless the header gives a mask for alpha. Returns false with
// `error` set otherwise.
bool decode_bmp_rgba(const uint8_t *file, size_t size, SizeCheck check, uint32_t &width, uint32_t &height,
                     std::vector<uint8_t> &rgba, std::string &error);

}  // namespace lcd_image
