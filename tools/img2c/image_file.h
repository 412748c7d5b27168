// Reading pictures for conversion: PNG through pngio, uncompressed BMP through the image library's reader,
// told apart by the image formats' signatures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pngio.h"

namespace img2c {

// Canvas coordinates are uint16_t, so no picture wider or taller than this can be drawn.
inline constexpr int kMaxSide = 65535;
// 4 Mi pixels (2048 x 2048, 8 MiB as RGB565, a 42 MB source) is far beyond any panel of ours; a
// file claiming more is refused from its header, before anything is allocated for it.
inline constexpr int64_t kMaxPixels = int64_t{1} << 22;
// No picture within kMaxPixels needs a longer file (a 32-bit BMP of it is 16 MiB).
inline constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

// Decodes an uncompressed BMP (1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up or top-down,
// with a 12-, 40-, 52-, 56-, 108- or 124-byte header) held in `file` into 8-bit RGB, alpha (where
// the header gives a mask for it) composited over white. Returns false with `error` set otherwise.
bool decode_bmp(const std::vector<uint8_t>& file, pngio::RgbImage* image, std::string* error);

// Reads a PNG or BMP file, told apart by its first bytes, and refuses pictures beyond kMaxSide
// or kMaxPixels and files longer than kMaxFileBytes.
bool load_image(const std::string& path, pngio::RgbImage* image, std::string* error);

}  // namespace img2c
