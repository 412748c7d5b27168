#include "ui_picture.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <string_view>

#include "GUI_Image.h"
#include "GUI_ImageFormats.h"

namespace lcd_ui_impl {
namespace {

uint32_t be16(const std::vector<uint8_t>& b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
uint32_t be32(const std::vector<uint8_t>& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return uint32_t{b[at + 1]} << 8 | b[at]; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at + 2) << 16 | le16(b, at); }

// SOF0..SOF15 carry the frame's size, except DHT (C4), JPG (C8) and DAC (CC).
bool is_sof(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

bool jpeg_size(const std::vector<uint8_t>& b, int32_t* w, int32_t* h) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const uint32_t length = be16(b, at + 2);
    if (is_sof(marker)) {
      if (at + 9 > b.size()) return false;
      *h = static_cast<int32_t>(be16(b, at + 5));
      *w = static_cast<int32_t>(be16(b, at + 7));
      return true;
    }
    at += 2 + length;
  }
  return false;
}

// After the 14-byte file header: the old 12-byte header's 16-bit sizes, or any later header's
// 32-bit ones, whose height is negative for rows stored top first.
bool bmp_size(const std::vector<uint8_t>& b, int32_t* w, int32_t* h) {
  constexpr uint32_t kCoreHeaderSize = 12;
  if (b.size() < 26) return false;
  if (le32(b, 14) == kCoreHeaderSize) {
    *w = static_cast<int32_t>(le16(b, 18));
    *h = static_cast<int32_t>(le16(b, 20));
    return true;
  }
  const auto height = static_cast<int32_t>(le32(b, 22));
  if (height == INT32_MIN) return false;
  *w = static_cast<int32_t>(le32(b, 18));
  *h = height < 0 ? -height : height;
  return true;
}

}  // namespace

bool picture_size(const std::vector<uint8_t>& b, int32_t* w, int32_t* h, bool* gif) {
  const GUI_IMAGE_FORMAT* format = GUI_ImageFormatOfData(b.data(), b.size());
  if (format == nullptr) return false;
  *gif = format->Animated != 0;
  const std::string_view name = format->Name;
  if (name == "PNG" && b.size() >= 24) {  // IHDR
    *w = static_cast<int32_t>(be32(b, 16));
    *h = static_cast<int32_t>(be32(b, 20));
    return true;
  }
  if (name == "GIF" && b.size() >= 10) {  // the logical screen
    *w = static_cast<int32_t>(le16(b, 6));
    *h = static_cast<int32_t>(le16(b, 8));
    return true;
  }
  if (name == "JPEG") return jpeg_size(b, w, h);
  if (name == "BMP") return bmp_size(b, w, h);
  return false;
}

bool read_picture(const char* path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<uint64_t>(size) > IMAGE_MAX_FILE_BYTES) return false;
  in.seekg(0);
  Picture p;
  p.bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(p.bytes.data()), size)) return false;
  if (!picture_size(p.bytes, &p.w, &p.h, &p.gif)) return false;
  out = std::move(p);
  return true;
}

}  // namespace lcd_ui_impl
