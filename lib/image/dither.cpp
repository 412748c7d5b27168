// Ordered (4 x 4 Bayer) and error-diffusion (Floyd-Steinberg) dithers to RGB565.
#include "dither.h"

#include "lcd_colour.h"

#include <algorithm>
#include <cmath>

namespace lcd_image {
namespace {

// Reduces 8-bit channels to 5, 6 and 5 bits in one of three ways, chosen in put. The ordered way
// needs just the pixel's position and keeps no state. Diffusion keeps two rows of error, which put
// fills, skip clears at a column and next_row moves down, so columns must come left to right with
// next_row between rows.
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr int kBits[3] = {5, 6, 5};

constexpr uint16_t pack_levels(unsigned red, unsigned green, unsigned blue) {
  return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

}  // namespace

uint8_t ordered_level(uint8_t v, int bits, uint32_t x, uint32_t y) {
  // floor(v * L / 255 + (B + 0.5) / 16) = floor((32 v L + 255 (2 B + 1)) / 8160), in integers.
  const unsigned levels = (1u << bits) - 1;
  // For v = 128 in 5 bits, b = 0 gives 127231 / 8160 = 15 and b = 15 gives 134881 / 8160 = 16, so
  // neighbours mix the two levels; 0 stays 0 and 255 stays 31.
  const unsigned b = kBayer[y % 4][x % 4];
  return static_cast<uint8_t>((32u * v * levels + 255u * (2 * b + 1)) / 8160u);
}

Quantizer::Quantizer(IMAGE_DITHER dither, uint32_t columns) : dither_(dither) {
  if (dither_ == IMAGE_DITHER_DIFFUSION) {
    here_.assign((size_t{columns} + 2) * 3, 0.0f);
    below_.assign((size_t{columns} + 2) * 3, 0.0f);
  }
}

uint16_t Quantizer::put(uint32_t column, uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue) {
  switch (dither_) {
    case IMAGE_DITHER_ORDERED:
      return pack_levels(ordered_level(red, 5, x, y), ordered_level(green, 6, x, y), ordered_level(blue, 5, x, y));
    case IMAGE_DITHER_DIFFUSION:
      break;
    default:
      return lcd_rgb565(red, green, blue);
  }
  const uint8_t in[3] = {red, green, blue};
  unsigned level[3];
  const size_t at = (size_t{column} + 1) * 3;  // this column in the error rows
  for (int c = 0; c < 3; ++c) {
    const float levels = static_cast<float>((1 << kBits[c]) - 1);
    // Carried error can push the sum outside 0 to 255; unclamped, the level would overflow its bit
    // field.
    const float v = std::clamp(in[c] + here_[at + c], 0.0f, 255.0f);
    level[c] = static_cast<unsigned>(std::lround(v * levels / 255.0f));
    const float error = v - static_cast<float>(level[c]) * 255.0f / levels;
    here_[at + 3 + c] += error * 7 / 16;
    below_[at - 3 + c] += error * 3 / 16;
    below_[at + c] += error * 5 / 16;
    below_[at + 3 + c] += error * 1 / 16;
  }
  return pack_levels(level[0], level[1], level[2]);
}

void Quantizer::skip(uint32_t column) {
  if (dither_ == IMAGE_DITHER_DIFFUSION) std::fill_n(here_.data() + (size_t{column} + 1) * 3, 3, 0.0f);
}

void Quantizer::next_row() {
  if (dither_ != IMAGE_DITHER_DIFFUSION) return;
  // After the swap below_ holds the finished row's spent error, which would otherwise leak two
  // rows down.
  here_.swap(below_);
  std::fill(below_.begin(), below_.end(), 0.0f);
}

}  // namespace lcd_image
