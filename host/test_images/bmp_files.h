// BMP files made in code, and stb_image as the independent decoder, for the BMP tests and benchmark.
#ifndef LCD_TEST_IMAGES_BMP_FILES_H
#define LCD_TEST_IMAGES_BMP_FILES_H

#include <stb_image.h>

#include "lcd_colour.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace bmp_files {

// One picture to encode. Pixel values, top row first: a palette index (1, 4, 8 bits), the stored
// 16-bit value (16 bits) or 0xRRGGBB (24, 32 bits).
struct Picture {
  uint16_t bits = 24;
  uint32_t width = 1;
  uint32_t height = 1;
  bool top_down = false;
  uint32_t info_size = 40;  // bytes of info header written; the palette follows them
  uint32_t compression = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue
  std::vector<uint32_t> pixels;
};

// Pad bytes carry this value, so that reading them as pixels shows.
inline constexpr uint8_t kPadByte = 0xEE;
// The ignored fourth byte of a 32-bit pixel.
inline constexpr uint8_t kAlphaByte = 0xA5;

inline void put16(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  put16(out, at, v);
  put16(out, at + 2, v >> 16);
}

inline size_t row_pixel_bytes(const Picture &p) { return (size_t{p.width} * p.bits + 7) / 8; }
inline size_t pixel_offset(const Picture &p) { return 14 + p.info_size + 4 * p.palette.size(); }

// The whole file: headers, palette (blue, green, red, reserved), rows bottom row first unless top_down.
inline std::vector<uint8_t> encode(const Picture &p) {
  const size_t row_bytes = row_pixel_bytes(p);
  const size_t stride = (row_bytes + 3) / 4 * 4;
  const size_t offset = pixel_offset(p);
  std::vector<uint8_t> out(offset + stride * p.height, 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<uint32_t>(out.size()));
  put32(out, 10, static_cast<uint32_t>(offset));
  put32(out, 14, p.info_size);
  put32(out, 18, p.width);
  put32(out, 22, p.top_down ? 0u - p.height : p.height);
  put16(out, 26, 1);
  put16(out, 28, p.bits);
  put32(out, 30, p.compression);
  put32(out, 34, static_cast<uint32_t>(stride * p.height));
  put32(out, 46, static_cast<uint32_t>(p.palette.size()));
  for (size_t i = 0; i < p.palette.size(); ++i) {
    const size_t at = 14 + p.info_size + 4 * i;
    out[at] = p.palette[i][2];
    out[at + 1] = p.palette[i][1];
    out[at + 2] = p.palette[i][0];
  }
  for (uint32_t y = 0; y < p.height; ++y) {
    const uint32_t stored = p.top_down ? y : p.height - 1 - y;
    uint8_t *row = &out[offset + stride * stored];
    std::fill(row + row_bytes, row + stride, kPadByte);
    for (uint32_t x = 0; x < p.width; ++x) {
      const uint32_t v = p.pixels[size_t{y} * p.width + x];
      switch (p.bits) {
        case 1:
        case 4:
        case 8: {
          const uint32_t per_byte = 8u / p.bits;
          row[x / per_byte] |= static_cast<uint8_t>(v << (8u - p.bits * (x % per_byte + 1u)));
          break;
        }
        case 16:
          row[2 * x] = static_cast<uint8_t>(v);
          row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
          break;
        default: {
          const size_t size = p.bits / 8u;
          uint8_t *px = row + size * x;
          px[0] = static_cast<uint8_t>(v);
          px[1] = static_cast<uint8_t>(v >> 8);
          px[2] = static_cast<uint8_t>(v >> 16);
          if (size == 4) px[3] = kAlphaByte;
        }
      }
    }
  }
  return out;
}

// Fills palette and pixels with values from a fixed seed: every palette entry exists and is used at random.
inline void fill_random(Picture &p, uint32_t seed) {
  std::mt19937 gen(seed);
  p.palette.clear();
  if (p.bits <= 8) {
    p.palette.resize(size_t{1} << p.bits);
    for (auto &entry : p.palette) {
      entry = {static_cast<uint8_t>(gen()), static_cast<uint8_t>(gen()), static_cast<uint8_t>(gen())};
    }
  }
  const uint32_t mask = p.bits > 16 ? 0xFFFFFFu : (1u << p.bits) - 1u;
  p.pixels.resize(size_t{p.width} * p.height);
  for (auto &v : p.pixels) v = static_cast<uint32_t>(gen()) & mask;
}

inline void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// stb_image widens 5-bit channels to 8 bits by repeating their top bits; five of them are exact again.
inline uint16_t rgb555_to_565(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 3) * 63 / 31 << 5 | blue >> 3);
}

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> colours;  // top row first; empty when stb_image refused the file
};

// stb_image's pixels in RGB565, truncated like the loader (five_bit_green: the source was 5-5-5).
inline Decoded to_rgb565(stbi_uc *rgb, int width, int height, bool five_bit_green) {
  Decoded d;
  if (rgb == nullptr) return d;
  d.width = width;
  d.height = height;
  d.colours.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < d.colours.size(); ++i) {
    const stbi_uc *px = rgb + 3 * i;
    d.colours[i] = five_bit_green ? rgb555_to_565(px[0], px[1], px[2]) : lcd_rgb565(px[0], px[1], px[2]);
  }
  stbi_image_free(rgb);
  return d;
}

inline Decoded stb_rgb565(const std::string &path, bool five_bit_green) {
  int width = 0, height = 0, channels = 0;
  stbi_uc *rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  return to_rgb565(rgb, width, height, five_bit_green);
}

inline Decoded stb_rgb565(const std::vector<uint8_t> &file, bool five_bit_green) {
  int width = 0, height = 0, channels = 0;
  stbi_uc *rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
  return to_rgb565(rgb, width, height, five_bit_green);
}

}  // namespace bmp_files

#endif
