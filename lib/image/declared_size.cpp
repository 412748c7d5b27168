// Sizes from headers: PNG's IHDR and any eXIf chunk, JPEG's frame header and APP1 EXIF segment,
// GIF's logical screen, BMP's info header.
#include "declared_size.h"

#include <climits>
#include <cstring>

#include "orientation.h"

namespace lcd_image {
namespace {

uint32_t be16(const uint8_t *p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t be32(const uint8_t *p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t *p) { return uint32_t{p[1]} << 8 | p[0]; }
uint32_t le32(const uint8_t *p) { return le16(p + 2) << 16 | le16(p); }

bool sized(uint32_t w, uint32_t h, int orientation, uint32_t *width, uint32_t *height) {
  if (w == 0 || h == 0) return false;
  const bool exchange = exchanges_sides(orientation);
  *width = exchange ? h : w;
  *height = exchange ? w : h;
  return true;
}

// SOF0..SOF15 carry the frame's size, except DHT (C4), JPG (C8) and DAC (CC).
bool is_sof(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

}  // namespace

bool png_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height) {
  constexpr size_t kSignature = 8, kChunkHead = 8, kCrc = 4;
  if (size < kSignature + kChunkHead + 8 || std::memcmp(data + kSignature + 4, "IHDR", 4) != 0) return false;
  const uint32_t w = be32(data + 16), h = be32(data + 20);
  // The camera's orientation may come in an eXIf chunk before or after the pixels.
  int orientation = 1;
  for (size_t at = kSignature; at + kChunkHead <= size;) {
    const size_t length = be32(data + at);
    if (length > size - at - kChunkHead) break;
    const uint8_t *type = data + at + 4;
    if (std::memcmp(type, "eXIf", 4) == 0) orientation = exif_orientation(type + 4, length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += kChunkHead + length + kCrc;
  }
  return sized(w, h, orientation, width, height);
}

bool jpeg_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height) {
  int orientation = 1;
  bool exif = false;  // the first EXIF segment counts, as for the decoder
  size_t at = 2;  // after SOI
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return false;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = be16(data + at + 2);
    if (length < 2 || length > size - at - 2) return false;
    const uint8_t *segment = data + at + 4;
    if (marker == 0xE1 && !exif && length >= 8 && std::memcmp(segment, "Exif\0", 6) == 0) {
      orientation = exif_orientation(segment, length - 2);
      exif = true;
    }
    if (is_sof(marker)) return length >= 7 && sized(be16(segment + 3), be16(segment + 1), orientation, width, height);
    at += 2 + length;
  }
  return false;
}

bool gif_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height) {
  return size >= 10 && sized(le16(data + 6), le16(data + 8), 1, width, height);
}

bool bmp_declared_size(const uint8_t *data, size_t size, uint32_t *width, uint32_t *height) {
  // After the 14-byte file header: the 12-byte header of OS/2 1.x with 16-bit sizes, or a later
  // one with 32-bit sizes, whose height is negative for rows stored top first.
  constexpr uint32_t kCoreHeaderSize = 12;
  if (size < 26) return false;
  if (le32(data + 14) == kCoreHeaderSize) return sized(le16(data + 18), le16(data + 20), 1, width, height);
  const auto w = static_cast<int32_t>(le32(data + 18));
  const auto h = static_cast<int32_t>(le32(data + 22));
  if (w <= 0 || h == 0 || h == INT32_MIN) return false;
  return sized(static_cast<uint32_t>(w), static_cast<uint32_t>(h < 0 ? -h : h), 1, width, height);
}

}  // namespace lcd_image
