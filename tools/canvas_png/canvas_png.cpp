/*
 * Converts the buffer behind the global Paint into RGB pixels and saves them as a PNG.
 * canvas_picture() visits the buffer in stored order and decodes each pixel through color_at(),
 * which branches on Paint.Depth. write_canvas_png() starts from that picture, turns down requests
 * it can't meet before any large allocation, and repeats pixels when a scale is asked for. Paint
 * is read afresh on each call, so the wanted canvas must be the selected one at that moment.
 */
#include "canvas_png.h"

#include <cstddef>
#include <cstdint>

#include "GUI_Paint.h"

namespace canvas_png {

namespace {

// Far beyond any picture worth looking at, and small enough that no size below it overflows.
constexpr int64_t kMaxSide = 16384;

uint16_t color_at(size_t x, size_t y) {
  const size_t row = y * Paint.WidthByte;
  if (Paint.Depth == 1) {
    // The leftmost pixel sits in bit 7: x = 10 reads element 1 of the row with mask 0x20.
    const bool set = Paint.Image[x / 8 + row] & (0x80u >> (x % 8));
    return set ? 0xFFFF : 0x0000;
  }
  const uint16_t cell = Paint.Image[x + row];
  // A cell stored as 0x00F8 comes back as 0xF800, pure red in RGB565.
  return static_cast<uint16_t>((cell << 8) | (cell >> 8));
}

}  // namespace

pngio::RgbImage canvas_picture() {
  pngio::RgbImage picture;
  if (!Paint.Image || Paint.WidthMemory == 0 || Paint.HeightMemory == 0) return picture;
  picture.width = Paint.WidthMemory;
  picture.height = Paint.HeightMemory;
  picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
  uint8_t* out = picture.rgb.data();
  for (size_t y = 0; y < Paint.HeightMemory; ++y) {
    for (size_t x = 0; x < Paint.WidthMemory; ++x, out += 3) pngio::rgb888(color_at(x, y), out);
  }
  return picture;
}

bool write_canvas_png(const std::string& path, int scale, std::string* error) {
  const pngio::RgbImage picture = canvas_picture();
  if (picture.width == 0 || scale < 1) {
    if (error) *error = "no canvas to write to " + path;
    return false;
  }
  // Widened to 64 bits so that a huge scale is caught here; the int products below rely on this
  // check. A side of 320 passes at scale 51 (16320) and is refused at 52 (16640).
  if (static_cast<int64_t>(picture.width) * scale > kMaxSide ||
      static_cast<int64_t>(picture.height) * scale > kMaxSide) {
    if (error) *error = "a canvas enlarged " + std::to_string(scale) + " times is too big for " + path;
    return false;
  }
  if (scale == 1) return pngio::write_png(path, picture, error);
  pngio::RgbImage large;
  large.width = picture.width * scale;
  large.height = picture.height * scale;
  large.rgb.resize(static_cast<size_t>(large.width) * static_cast<size_t>(large.height) * 3);
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      // Integer division maps each block back to one source pixel: at scale 3, columns 3 to 5 all
      // read column 1.
      const size_t from = (static_cast<size_t>(y / scale) * picture.width + x / scale) * 3;
      const size_t to = (static_cast<size_t>(y) * large.width + x) * 3;
      for (int c = 0; c < 3; ++c) large.rgb[to + c] = picture.rgb[from + c];
    }
  }
  return pngio::write_png(path, large, error);
}

}  // namespace canvas_png
