// Draws every glyph of the built-in fonts onto one PNG, straight from the tables, so the artwork
// can be looked at: cells on alternating grey backgrounds, 16 glyphs a row, one block per font,
// and below each ASCII font two lines of sample text on white, to see how neighbours meet.
//
// usage: lcd_fontsheet OUT.png [SCALE [FONT...]]   (FONT: Font8 ... Font50, Font12CN, Font24CN)
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fonts.h"
#include "pngio.h"

extern "C" sFONT Font48;
extern "C" sFONT Font50;

namespace {

// One font as a run of equally sized bitmaps (rows of (width + 7) / 8 bytes, MSB leftmost).
struct Block {
  std::string name;
  int width, height, count;
  const uint8_t* (*glyph)(int i);
};

template <const sFONT* F>
const uint8_t* ascii_glyph(int i) {
  return F->table + i * ((F->Width + 7) / 8) * F->Height;
}

template <const cFONT* F>
const uint8_t* cn_glyph(int i) {
  return reinterpret_cast<const uint8_t*>(F->table[i].matrix);
}

const std::vector<Block> kBlocks = {
    {"Font8", Font8.Width, Font8.Height, 95, ascii_glyph<&Font8>},
    {"Font12", Font12.Width, Font12.Height, 95, ascii_glyph<&Font12>},
    {"Font16", Font16.Width, Font16.Height, 95, ascii_glyph<&Font16>},
    {"Font20", Font20.Width, Font20.Height, 95, ascii_glyph<&Font20>},
    {"Font24", Font24.Width, Font24.Height, 95, ascii_glyph<&Font24>},
    {"Font48", Font48.Width, Font48.Height, 96, ascii_glyph<&Font48>},
    {"Font50", Font50.Width, Font50.Height, 96, ascii_glyph<&Font50>},
    {"Font12CN", Font12CN.Width, Font12CN.Height, Font12CN.size, cn_glyph<&Font12CN>},
    {"Font24CN", Font24CN.Width, Font24CN.Height, Font24CN.size, cn_glyph<&Font24CN>},
};

constexpr int kPerRow = 16;
constexpr int kGap = 6;
const char* const kSample[] = {"Hello, World! 42", "jumpy fox: 3.14;"};

bool is_ascii(const Block& b) { return b.count >= 95; }
int rows(const Block& b) { return (b.count + kPerRow - 1) / kPerRow + (is_ascii(b) ? 2 : 0); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SCALE [FONT...]]\n", argv[0]);
    return 2;
  }
  int scale = 1;
  if (argc > 2) {
    const std::string_view text = argv[2];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || end != text.data() + text.size() || scale < 1) {
      std::fprintf(stderr, "SCALE must be a whole number from 1 up, not '%s'\n", argv[2]);
      return 2;
    }
  }
  std::vector<Block> blocks;
  for (const Block& b : kBlocks)
    if (argc <= 3 || std::find(argv + 3, argv + argc, b.name) != argv + argc) blocks.push_back(b);
  if (blocks.empty()) {
    std::fprintf(stderr, "no such font\n");
    return 2;
  }
  int width = 0, height = kGap;
  for (const Block& b : blocks) {
    width = std::max(width, kPerRow * b.width + 2 * kGap);
    height += rows(b) * b.height + kGap;
  }
  pngio::RgbImage img{width * scale, height * scale, {}};
  img.rgb.assign(static_cast<size_t>(img.width * img.height * 3), 255);
  auto pixel = [&](int x, int y, uint8_t v) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx) {
        uint8_t* p = &img.rgb[static_cast<size_t>(((y * scale + dy) * img.width + x * scale + dx) * 3)];
        p[0] = p[1] = p[2] = v;
      }
  };
  int top = kGap;
  for (const Block& b : blocks) {
    const int row_bytes = (b.width + 7) / 8;
    auto draw = [&](int i, int x0, int y0, uint8_t paper) {
      const uint8_t* bits = b.glyph(i);
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          pixel(x0 + x, y0 + y, bits[y * row_bytes + x / 8] & (0x80 >> (x % 8)) ? 0 : paper);
    };
    for (int i = 0; i < b.count; ++i)
      draw(i, kGap + i % kPerRow * b.width, top + i / kPerRow * b.height, (i + i / kPerRow) % 2 ? 205 : 230);
    if (is_ascii(b))
      for (int line = 0; line < 2; ++line)
        for (int k = 0; kSample[line][k] != 0; ++k)
          draw(kSample[line][k] - 32, kGap + k * b.width, top + ((b.count + kPerRow - 1) / kPerRow + line) * b.height,
               255);
    top += rows(b) * b.height + kGap;
  }
  std::string error;
  if (!pngio::write_png(argv[1], img, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
