// A decoded picture, 8-bit RGBA, and the decoders that make one. Internal to lcd_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GUI_Image.h"

namespace lcd_image {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top first, alpha not premultiplied
};

// Empty when (width, height) is within the limits of GUI_Image.h, else the reason for refusing.
std::string size_refusal(uint64_t width, uint64_t height);

// Each fills `out` and returns true, or returns false with `error` set (out then unspecified).
// `place` is where the picture will go (null: the default box); the JPEG decoder uses it to decode
// a picture that will be reduced at a smaller scale, the others decode at full size.
bool decode_png(const uint8_t *data, size_t size, const IMAGE_PLACE *place, Picture &out, std::string &error);
bool decode_jpeg(const uint8_t *data, size_t size, const IMAGE_PLACE *place, Picture &out, std::string &error);
// The first frame of the animation.
bool decode_gif(const uint8_t *data, size_t size, const IMAGE_PLACE *place, Picture &out, std::string &error);
// Any uncompressed BMP (bmp_decoder.h).
bool decode_bmp(const uint8_t *data, size_t size, const IMAGE_PLACE *place, Picture &out, std::string &error);

}  // namespace lcd_image
