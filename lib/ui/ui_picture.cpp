#include "ui_picture.h"

#include <fstream>
#include <iterator>

#include "GUI_Image.h"

namespace lcd_ui_impl {
namespace {

uint32_t be16(const std::vector<uint8_t>& b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
uint32_t be32(const std::vector<uint8_t>& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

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

}  // namespace

bool picture_size(const std::vector<uint8_t>& b, int32_t* w, int32_t* h, bool* gif) {
  *gif = false;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
    *w = static_cast<int32_t>(be32(b, 16));
    *h = static_cast<int32_t>(be32(b, 20));
    return true;
  }
  if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8') {
    *gif = true;
    *w = static_cast<int32_t>(b[6] | b[7] << 8);
    *h = static_cast<int32_t>(b[8] | b[9] << 8);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return jpeg_size(b, w, h);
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
