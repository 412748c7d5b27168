// The BMP reader shared by the image formats and the converter.
#include "bmp_decoder.h"

#include "picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lcd_image {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

bool fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

// Built byte by byte, so neither alignment nor the host's byte order matters; the caller must have
// checked that the bytes exist.
uint32_t le16(const uint8_t* b, size_t at) {
  return static_cast<uint32_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(const uint8_t* b, size_t at) {
  return le16(b, at) | (le16(b, at + 2) << 16);
}

// One colour channel of a 16- or 32-bit pixel, found by its mask and widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  unsigned shift = 0;
  uint32_t max = 0;

  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask has no lowest set bit for the loop below to find; max stays 0 and the channel
    // reads as 0.
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    max = mask >> shift;
  }
  uint8_t operator()(uint32_t pixel) const {
    if (max == 0) return 0;
    const uint64_t v = (pixel & mask) >> shift;
    // Scales 0..max to 0..255, rounding to nearest: mask 0x7C00 gives shift 10 and max 31, so a
    // field of 16 becomes (4080 + 15) / 31 = 132. The product needs 64 bits when the mask is wide.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

std::string size_text(long long w, long long h) {
  return std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

}  // namespace

// Checks the headers, masks, palette and data length before touching the outputs, so the pixel
// loop can index the file without further bounds tests. A palette index out of range is found only
// in that loop, and then the outputs are already set and partly filled.
bool decode_bmp_rgba(const uint8_t* file, size_t size, SizeCheck check, uint32_t& width_out, uint32_t& height_out,
                     std::vector<uint8_t>& rgba, std::string& error) {
  // The 4 bytes beyond the file header are the info header's size, read just below.
  if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') {
    return fail(error, "not a BMP file");
  }
  const uint32_t pixel_offset = le32(file, 10);
  const uint32_t info_size = le32(file, 14);
  const bool core = info_size == kCoreHeaderSize;
  if (!core && info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 && info_size != 124) {
    return fail(error, "unsupported BMP header size " + std::to_string(info_size));
  }
  // Covers the fixed fields read next: the short header ends at byte 26, and the others reach at
  // least byte 54.
  if (size < kFileHeaderSize + info_size) return fail(error, "truncated BMP header");

  long long width = 0, height = 0;
  uint32_t bits = 0, compression = kBiRgb, colours_used = 0;
  if (core) {
    width = le16(file, 18);
    height = le16(file, 20);
    bits = le16(file, 24);
  } else {
    width = static_cast<int32_t>(le32(file, 18));
    height = static_cast<int32_t>(le32(file, 22));
    bits = le16(file, 28);
    compression = le32(file, 30);
    colours_used = le32(file, 46);
  }
  const bool top_down = height < 0;
  // Held as long long, so even the lowest 32-bit height can be negated.
  if (top_down) height = -height;
  if (width <= 0 || height <= 0) return fail(error, "BMP of " + size_text(width, height) + " holds no picture");
  // Called with positive sides only, and before anything is allocated for the pixels.
  if (const std::string why = check(width, height); !why.empty()) return fail(error, why);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return fail(error, "unsupported BMP bit count " + std::to_string(bits));
  }
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (compression != kBiRgb && !(bitfields && (bits == 16 || bits == 32))) {
    return fail(error, "compressed BMP (method " + std::to_string(compression) + ") is not supported");
  }

  // Masks follow a 40-byte header and live inside the longer ones.
  const size_t header_end = kFileHeaderSize + info_size;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (bitfields) {
    const size_t at = info_size == kInfoHeaderSize ? header_end : kFileHeaderSize + kInfoHeaderSize;
    // The fourth mask is alpha. A 52-byte header has room for three, so unless the method is 6 its
    // alpha mask stays 0 and the picture opaque.
    const size_t count = compression == kBiAlphaBitfields || info_size >= 56 ? 4 : 3;
    if (size < at + 4 * count) return fail(error, "truncated BMP colour masks");
    for (size_t i = 0; i < count; ++i) masks[i] = le32(file, at + 4 * i);
  } else if (bits == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bits == 32) {
    // The alpha mask stays 0 here, so the fourth byte of each pixel is ignored.
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  std::vector<std::array<uint8_t, 3>> palette;
  if (bits <= 8) {
    const size_t entry_size = core ? 3 : 4;
    // Without a count, the palette is what lies between the header and the pixels, as in the
    // short palettes of OS/2 files.
    uint32_t entries = colours_used ? colours_used : 1u << bits;
    if (!colours_used && pixel_offset > header_end) {
      // For example, a 12-byte header ends at byte 26; with pixels at byte 74 there are (74 - 26)
      // / 3 = 16 entries, even at 8 bits per pixel.
      entries = std::min<uint32_t>(entries, static_cast<uint32_t>((pixel_offset - header_end) / entry_size));
    }
    // Also bounds a count taken from the file before it is multiplied and looped over.
    if (entries > 256) return fail(error, "BMP palette of " + std::to_string(entries) + " colours");
    if (size < header_end + entries * entry_size) return fail(error, "truncated BMP palette");
    for (uint32_t i = 0; i < entries; ++i) {
      const size_t at = header_end + i * entry_size;
      // Entries are stored blue, green, red and kept here as red, green, blue; a fourth byte is
      // skipped.
      palette.push_back({file[at + 2], file[at + 1], file[at]});
    }
  }

  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t last_row = (static_cast<uint64_t>(width) * bits + 7) / 8;
  // The last row may lack its padding, so only its used bytes are required. The offset is compared
  // first because size - pixel_offset would otherwise wrap.
  if (pixel_offset > size || size - pixel_offset < stride * static_cast<uint64_t>(height - 1) + last_row) {
    return fail(error, "truncated BMP pixel data");
  }

  width_out = static_cast<uint32_t>(width);
  height_out = static_cast<uint32_t>(height);
  // Filling with 255 makes each pixel opaque; alpha is overwritten only where the header gives a
  // mask for it.
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  for (long long y = 0; y < height; ++y) {
    const size_t row = pixel_offset + static_cast<size_t>(stride) * static_cast<size_t>(top_down ? y : height - 1 - y);
    uint8_t* out = rgba.data() + static_cast<size_t>(y * width * 4);
    for (long long x = 0; x < width; ++x, out += 4) {
      if (bits <= 8) {
        const size_t bit = static_cast<size_t>(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 3 starts at bit
        // 12, so byte 1 is shifted by 0 and its low half is the index.
        const unsigned index = (file[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // The palette can hold fewer than 2^bits colours, so an index that fits its bits may still
        // lie past the end.
        if (index >= palette.size()) {
          return fail(error, "BMP pixel refers to colour " + std::to_string(index) + " of a palette of " +
                                 std::to_string(palette.size()));
        }
        std::memcpy(out, palette[index].data(), 3);
      } else if (bits == 24) {
        const uint8_t* p = &file[row + static_cast<size_t>(x) * 3];
        out[0] = p[2], out[1] = p[1], out[2] = p[0];
      } else {
        const size_t at = row + static_cast<size_t>(x) * (bits / 8);
        const uint32_t pixel = bits == 16 ? le16(file, at) : le32(file, at);
        out[0] = red(pixel), out[1] = green(pixel), out[2] = blue(pixel);
        if (alpha.mask) out[3] = alpha(pixel);
      }
    }
  }
  return true;
}

// Applies the library's own size limits through size_refusal. The place is not used, since a BMP
// is decoded at its full size. The lambda captures nothing, which lets it convert to the plain
// function pointer SizeCheck, and its casts to unsigned keep the values because the sides are
// already known to be positive.
bool decode_bmp(const uint8_t *data, size_t size, const IMAGE_PLACE *, Picture &out, std::string &error) {
  return decode_bmp_rgba(
      data, size,
      [](long long width, long long height) {
        return size_refusal(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
      },
      out.width, out.height, out.rgba, error);
}

}  // namespace lcd_image
