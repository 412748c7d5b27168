// Prints the colour of pixels of an X window dump (xwd, ZPixmap of 24 or 32 bits per pixel) as
// "R G B" lines, one per x y pair on the command line, so a shell test can look at a screenshot
// without an image toolkit.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Header fields, in file order (each a big-endian 32-bit value).
enum Field {
  kHeaderSize = 0,
  kPixmapFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColours = 19,
  kFieldCount = 25
};
constexpr uint32_t kZPixmap = 2;
constexpr size_t kColourEntryBytes = 12;

uint32_t big_endian(const std::vector<unsigned char> &bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The mask's bits of a pixel, scaled to 0..255.
unsigned channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const uint32_t max = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / max);
}

int fail(const char *why) {
  std::fprintf(stderr, "xwd_pixel: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4 || argc % 2 != 0) return fail("usage: xwd_pixel FILE X Y [X Y ...]");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kFieldCount * 4) return fail("not an xwd file");
  std::array<uint32_t, kFieldCount> h{};
  for (size_t i = 0; i < h.size(); ++i) h[i] = big_endian(bytes, 4 * i);
  const uint32_t bpp = h[kBitsPerPixel];
  if (h[kPixmapFormat] != kZPixmap || (bpp != 24 && bpp != 32)) return fail("only 24- or 32-bit ZPixmap dumps");
  const size_t pixels = size_t{h[kHeaderSize]} + size_t{h[kColours]} * kColourEntryBytes;
  if (bytes.size() < pixels + size_t{h[kBytesPerLine]} * h[kHeight]) return fail("file too short");
  for (int a = 2; a + 1 < argc; a += 2) {
    const long x = std::strtol(argv[a], nullptr, 10);
    const long y = std::strtol(argv[a + 1], nullptr, 10);
    if (x < 0 || y < 0 || x >= long{h[kWidth]} || y >= long{h[kHeight]}) return fail("point outside the picture");
    const size_t at = pixels + size_t(y) * h[kBytesPerLine] + size_t(x) * (bpp / 8);
    uint32_t pixel = 0;
    for (size_t i = 0; i < bpp / 8; ++i) {
      // Byte order 0: least significant byte first.
      const size_t k = h[kByteOrder] == 0 ? i : bpp / 8 - 1 - i;
      pixel |= uint32_t{bytes[at + k]} << (8 * i);
    }
    std::printf("%u %u %u\n", channel(pixel, h[kRedMask]), channel(pixel, h[kGreenMask]),
                channel(pixel, h[kBlueMask]));
  }
  return 0;
}
