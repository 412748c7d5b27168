// Small hand-made Unicode fonts for the text tests, and the canvas as a character picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "ufont.h"

namespace ufont_fixture {

struct Glyph {
  uint32_t cp;
  uFONT_METRICS m;
  std::vector<uint8_t> bytes;  // as stored: plain, or run-length coded
};

// Levels of a box, plain: bpp bits a pixel, most significant first, rows not padded.
inline std::vector<uint8_t> plain(const std::vector<unsigned>& levels, unsigned bpp) {
  std::vector<uint8_t> out((levels.size() * bpp + 7) / 8, 0);
  for (size_t i = 0; i < levels.size(); ++i)
    out[i * bpp / 8] = static_cast<uint8_t>(out[i * bpp / 8] | levels[i] << (8 - bpp - i * bpp % 8));
  return out;
}

// A solid 1-bit block `w` wide and `h` tall standing on the baseline, in an advance of `advance`.
inline Glyph block(uint32_t cp, int advance, int w, int h) {
  return {cp,
          {static_cast<uint8_t>(advance), static_cast<uint8_t>(w), static_cast<uint8_t>(h), 0, static_cast<int8_t>(h)},
          plain(std::vector<unsigned>(static_cast<size_t>(w * h), 1), 1)};
}

// A font over `glyphs` (sorted by code point), one dense range per run of consecutive code points,
// each glyph with metrics of its own. Keep the Font alive while its uFONT is used.
class Font {
 public:
  Font(std::vector<Glyph> glyphs, uint8_t bpp, uint8_t line_height, uint8_t ascent) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const Glyph& g = glyphs[i];
      if (ranges_.empty() || ranges_.back().last + 1 != g.cp)
        ranges_.push_back({g.cp, g.cp, static_cast<uint32_t>(i), UFONT_DENSE});
      else
        ranges_.back().last = g.cp;
      words_.push_back(static_cast<uint32_t>(bitmaps_.size()) << 10 | static_cast<uint32_t>(i));
      metrics_.push_back(g.m);
      bitmaps_.insert(bitmaps_.end(), g.bytes.begin(), g.bytes.end());
    }
    words_.push_back(static_cast<uint32_t>(bitmaps_.size()) << 10);
    bitmaps_.push_back(0);  // so that an empty font still has a bitmap pointer
    font_ = {ranges_.data(), static_cast<uint32_t>(ranges_.size()), nullptr, words_.data(),
             static_cast<uint32_t>(glyphs.size()), metrics_.data(), static_cast<uint32_t>(metrics_.size()),
             bitmaps_.data(), bpp, line_height, ascent, nullptr, "fixture"};
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const uFONT* operator&() const { return &font_; }
  uFONT copy() const { return font_; }

 private:
  std::vector<uFONT_RANGE> ranges_;
  std::vector<uint32_t> words_;
  std::vector<uFONT_METRICS> metrics_;
  std::vector<uint8_t> bitmaps_;
  uFONT font_;
};

// A current 16-bit canvas of w x h cells, cleared to `color`.
class Canvas {
 public:
  Canvas(uint16_t w, uint16_t h, uint16_t color, uint16_t rotate = 0) : cells_(size_t{w} * h) {
    Paint_NewImage(cells_.data(), w, h, rotate, color, 16);
    Paint_Clear(static_cast<uint16_t>(color << 8 | color >> 8));
  }
  // The logical picture, one string a row: '#' for `ink`, '.' for `paper`, '?' for anything else.
  std::vector<std::string> picture(uint16_t ink, uint16_t paper) const {
    std::vector<std::string> rows(Paint.Height, std::string(Paint.Width, '?'));
    for (uint16_t y = 0; y < Paint.Height; ++y)
      for (uint16_t x = 0; x < Paint.Width; ++x) {
        const uint16_t c = Paint_GetPixel(x, y);
        rows[y][x] = c == ink ? '#' : c == paper ? '.' : '?';
      }
    return rows;
  }

 private:
  std::vector<uint16_t> cells_;
};

}  // namespace ufont_fixture
