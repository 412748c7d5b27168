// The rows of GUI_ImageFormats.h with their signature tests and decoders. Internal to lcd_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "GUI_ImageFormats.h"
#include "picture.h"

namespace lcd_image {

using Decoder = bool (*)(const uint8_t *, size_t, const IMAGE_PLACE *, Picture &, std::string &);

struct Format {
  GUI_IMAGE_FORMAT info;
  bool (*matches)(const uint8_t *data, size_t size);
  Decoder decode;  // null when this build left the decoder out
  bool (*declared_size)(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height);
};

const Format *format_named(const std::string &name);
const Format *format_of(const uint8_t *data, size_t size);
// "PNG, JPEG, GIF or BMP": the names of the rows, for messages.
const std::string &format_names();

}  // namespace lcd_image
