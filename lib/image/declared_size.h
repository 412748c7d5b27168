// The size each format's header declares, read from the bytes without decoding, upright as the
// decoders turn the picture (EXIF orientation). Internal to lcd_image: the rows of formats.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lcd_image {

// Each: false when the bytes are too short for the header, or it declares no pixels.
bool png_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height);
bool jpeg_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height);
bool gif_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height);
bool bmp_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height);

}  // namespace lcd_image
