// Draws every glyph of the nine built-in fonts onto one PNG, straight from the tables, so the
// artwork can be looked at: cells on alternating grey backgrounds, 16 glyphs a row.
//
// usage: lcd_fontsheet OUT.png [SCALE]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fonts.h"
#include "pngio.h"

extern "C" sFONT Font48;
extern "C" sFONT Font50;

namespace {

struct Sheet {
  pngio::RgbImage img;
  void pixel(int x, int y, uint8_t v) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgb[static_cast<size_t>((y * img.width + x) * 3)];
    p[0] = p[1] = p[2] = v;
  }
};

// Paints one glyph bitmap (rows of (w + 7) / 8 bytes, MSB leftmost) with its cell shaded.
void glyph(Sheet& s, const uint8_t* bits, int w, int h, int x0, int y0, bool odd) {
  const int row_bytes = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool ink = bits[y * row_bytes + x / 8] & (0x80 >> (x % 8));
      s.pixel(x0 + x, y0 + y, ink ? 0 : odd ? 205 : 230);
    }
}

constexpr int kPerRow = 16;
constexpr int kGap = 6;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
    return 2;
  }
  const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
  struct Ascii { const sFONT* f; int count; };
  const std::vector<Ascii> ascii = {{&Font8, 95},  {&Font12, 95}, {&Font16, 95}, {&Font20, 95},
                                    {&Font24, 95}, {&Font48, 96}, {&Font50, 96}};
  const std::vector<const cFONT*> cn = {&Font12CN, &Font24CN};
  int width = 0, height = kGap;
  for (const Ascii& a : ascii) {
    width = std::max(width, kPerRow * a.f->Width);
    height += (a.count + kPerRow - 1) / kPerRow * a.f->Height + kGap;
  }
  for (const cFONT* c : cn) {
    width = std::max(width, kPerRow * c->Width);
    height += (c->size + kPerRow - 1) / kPerRow * c->Height + kGap;
  }
  Sheet s;
  s.img.width = width + 2 * kGap;
  s.img.height = height;
  s.img.rgb.assign(static_cast<size_t>(s.img.width * s.img.height * 3), 255);
  int top = kGap;
  for (const Ascii& a : ascii) {
    const int bytes = (a.f->Width + 7) / 8 * a.f->Height;
    for (int i = 0; i < a.count; ++i)
      glyph(s, a.f->table + i * bytes, a.f->Width, a.f->Height, kGap + i % kPerRow * a.f->Width,
            top + i / kPerRow * a.f->Height, (i + i / kPerRow) % 2);
    top += (a.count + kPerRow - 1) / kPerRow * a.f->Height + kGap;
  }
  for (const cFONT* c : cn) {
    for (int i = 0; i < c->size; ++i)
      glyph(s, reinterpret_cast<const uint8_t*>(c->table[i].matrix), c->Width, c->Height,
            kGap + i % kPerRow * c->Width, top + i / kPerRow * c->Height, (i + i / kPerRow) % 2);
    top += (c->size + kPerRow - 1) / kPerRow * c->Height + kGap;
  }
  pngio::RgbImage big{s.img.width * scale, s.img.height * scale, {}};
  big.rgb.resize(static_cast<size_t>(big.width * big.height * 3));
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x)
      for (int k = 0; k < 3; ++k)
        big.rgb[static_cast<size_t>((y * big.width + x) * 3 + k)] =
            s.img.rgb[static_cast<size_t>(((y / scale) * s.img.width + x / scale) * 3 + k)];
  std::string error;
  if (!pngio::write_png(argv[1], big, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
