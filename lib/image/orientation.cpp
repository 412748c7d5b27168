/*
 * Looks through EXIF bytes for the one tag that tells how a picture was stored, then rebuilds the
 * pixel buffer so that it reads upright. exif_orientation takes its numbers through Tiff, whose
 * bounds checks turn a damaged offset into the answer 1. make_upright does nothing for 1, so the
 * first function's result can go straight into the second. Neither keeps state between calls.
 */
#include "orientation.h"

#include <cstring>

namespace lcd_image {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kTiffHeaderBytes = 8;
constexpr size_t kEntryBytes = 12;

// Reads the TIFF structure's numbers in its own byte order, never past its end.
struct Tiff {
  const uint8_t *data;
  size_t size;
  bool big_endian;
  bool u16(size_t at, uint16_t *v) const {
    // Subtracting after at > size is ruled out means no sum can wrap: with size 10, at 8 passes
    // and at 9 fails.
    if (at > size || size - at < 2) return false;
    *v = big_endian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
    return true;
  }
  bool u32(size_t at, uint32_t *v) const {
    uint16_t a = 0, b = 0;
    if (!u16(at, &a) || !u16(at + 2, &b)) return false;
    *v = big_endian ? uint32_t(a) << 16 | b : uint32_t(b) << 16 | a;
    return true;
  }
};

}  // namespace

int exif_orientation(const uint8_t *data, size_t size) {
  // The written \0 and the literal's own terminator make up the six bytes compared below.
  constexpr char kExifPrefix[] = "Exif\0";
  if (size >= 6 && std::memcmp(data, kExifPrefix, 6) == 0) {
    data += 6;
    size -= 6;
  }
  if (size < kTiffHeaderBytes) return 1;
  const bool big = data[0] == 'M' && data[1] == 'M';
  if (!big && !(data[0] == 'I' && data[1] == 'I')) return 1;
  const Tiff tiff{data, size, big};
  uint16_t magic = 0, count = 0;
  uint32_t ifd = 0;
  if (!tiff.u16(2, &magic) || magic != 42 || !tiff.u32(4, &ifd) || !tiff.u16(ifd, &count)) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    // Entries follow the two-byte count: with ifd 8, entry 0 is at 10 and entry 1 at 22.
    const size_t entry = size_t{ifd} + 2 + size_t{i} * kEntryBytes;
    uint16_t tag = 0, type = 0, value = 0;
    uint32_t values = 0;
    if (!tiff.u16(entry, &tag) || !tiff.u16(entry + 2, &type) || !tiff.u32(entry + 4, &values)) return 1;
    if (tag != kOrientationTag) continue;
    if (type != kShortType || values != 1 || !tiff.u16(entry + 8, &value) || value < 1 || value > 8) return 1;
    return value;
  }
  return 1;
}

void make_upright(Picture &picture, int orientation) {
  if (orientation <= 1 || orientation > 8) return;
  const uint32_t w = picture.width, h = picture.height;
  const bool exchange = exchanges_sides(orientation);
  const uint32_t out_w = exchange ? h : w, out_h = exchange ? w : h;
  std::vector<uint8_t> out(picture.rgba.size());
  for (uint32_t y = 0; y < out_h; ++y) {
    for (uint32_t x = 0; x < out_w; ++x) {
      // Where the upright pixel (x, y) lies in the stored picture.
      uint32_t sx = x, sy = y;
      // Orientation 6 on a stored 3 x 2 picture gives 2 x 3: upright (0, 0) comes from stored (0,
      // 1), and upright (1, 0) from stored (0, 0).
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
        default: break;
      }
      std::memcpy(&out[(size_t{y} * out_w + x) * 4], &picture.rgba[(size_t{sy} * w + sx) * 4], 4);
    }
  }
  picture.rgba = std::move(out);
  picture.width = out_w;
  picture.height = out_h;
}

}  // namespace lcd_image
