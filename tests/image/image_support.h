// Shared by the image suites: a canvas of known colour, stb_image as the independent decoder, and
// what a decoded RGBA pixel must become on the canvas.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "encoders.h"
#include "lcd_colour.h"
#include "stdout_capture.h"

namespace image_test {

// The canvas's colour before a picture is drawn: its fields are neither 0 nor full.
constexpr uint16_t kBackground = 0x8A52;

// A canvas of width x height made current and filled with kBackground.
struct Canvas {
  std::vector<uint16_t> cells;
  uint16_t width, height;
  Canvas(uint16_t w, uint16_t h, uint16_t rotate = 0) : cells(size_t{w} * h), width(w), height(h) {
    Paint_NewImage(cells.data(), w, h, rotate, 0, 16);
    Paint_Clear(static_cast<uint16_t>(kBackground << 8 | kBackground >> 8));
  }
  uint16_t at(uint16_t x, uint16_t y) const { return Paint_GetPixel(x, y); }
  bool untouched() const {
    for (uint16_t c : cells) {
      if (c != static_cast<uint16_t>(kBackground << 8 | kBackground >> 8)) return false;
    }
    return true;
  }
};

// stb_image's RGBA pixels of a file in memory; empty when it cannot decode it.
struct Reference {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

inline Reference stb_decode(const encoders::Bytes &file) {
  Reference r;
  int channels = 0;
  stbi_uc *p = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &r.width, &r.height, &channels, 4);
  if (p) {
    r.rgba.assign(p, p + size_t(r.width) * r.height * 4);
    stbi_image_free(p);
  }
  return r;
}

// The colour a pixel (r, g, b, a) must leave on a canvas pixel `under`, dither off: blended at
// alpha in 8 bits over the canvas colour widened by repeating its top bits, then truncated.
inline uint16_t expected(const uint8_t *px, uint16_t under) {
  if (px[3] == 0) return under;
  const auto widen = [](unsigned f, int bits) { return (f << (8 - bits)) | (f >> (2 * bits - 8)); };
  const unsigned d[3] = {widen(under >> 11, 5), widen((under >> 5) & 63, 6), widen(under & 31, 5)};
  unsigned c[3];
  for (int i = 0; i < 3; ++i) c[i] = (px[i] * px[3] + d[i] * (255u - px[3]) + 127) / 255;
  return lcd_rgb565(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
}

using test_support::errors_of;

}  // namespace image_test
