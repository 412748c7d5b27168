// Shared by the PNG, JPEG, GIF and BMP fuzz targets: the size the header declares, then the decoded
// picture drawn into a small canvas, with the fit mode and dither taken from the input's last byte so
// that each path is reached.
#pragma once

#include <cstdint>
#include <vector>

#include "GUI_Image.h"
#include "GUI_ImageFormats.h"
#include "GUI_Paint.h"
#include "picture.h"
#include "place.h"

namespace image_fuzz {

constexpr uint16_t kCanvasWidth = 64;
constexpr uint16_t kCanvasHeight = 48;

inline IMAGE_PLACE place_for(const uint8_t* data, size_t size) {
  const uint8_t last = size ? data[size - 1] : 0;
  return IMAGE_PLACE{int32_t(last & 7) - 3, int32_t(last >> 3 & 7) - 3, uint16_t(last & 0x10 ? 40 : 0), 0,
                     static_cast<IMAGE_FIT>(last % 3), static_cast<IMAGE_DITHER>(last / 3 % 3)};
}

template <class Decoder>
int decode_and_draw(const uint8_t* data, size_t size, Decoder decoder) {
  // The header alone first, as a layout reads it before anything is decoded.
  uint32_t declared_width = 0, declared_height = 0;
  GUI_ImageSizeOfData(data, size, &declared_width, &declared_height);
  std::vector<uint16_t> canvas(size_t{kCanvasWidth} * kCanvasHeight);
  Paint_NewImage(canvas.data(), kCanvasWidth, kCanvasHeight, 0, 0x0000, 16);
  const IMAGE_PLACE place = place_for(data, size);
  lcd_image::Picture picture;
  std::string error;
  if (!decoder(data, size, &place, picture, error)) return 0;
  lcd_image::draw_picture(picture, &place);
  return 0;
}

}  // namespace image_fuzz
