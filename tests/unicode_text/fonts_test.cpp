// The shipped Unicode fonts: their size targets, what they cover, and glyph data that decodes to
// boxes as tight as the generator cuts them.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "ufont_fixture.h"
#include "ufonts.h"

namespace {

std::vector<uint32_t> gb2312() {
  std::vector<uint32_t> out;
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  for (unsigned row = 0xA1; row <= 0xF7; ++row)
    for (unsigned cell = 0xA1; cell <= 0xFE; ++cell) {
      char in[2] = {static_cast<char>(row), static_cast<char>(cell)};
      unsigned char buf[8] = {};
      char *ip = in, *op = reinterpret_cast<char*>(buf);
      size_t il = 2, ol = sizeof buf;
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 4)
        out.push_back(static_cast<uint32_t>(buf[0] | buf[1] << 8 | buf[2] << 16 | buf[3] << 24));
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  iconv_close(cd);
  return out;
}

TEST(ShippedFonts, Gb2312IsCompleteWithinItsSizeTargets) {
  const std::vector<uint32_t> all = gb2312();
  ASSERT_EQ(all.size(), 7445u);
  const struct {
    const uFONT* font;
    unsigned bpp;
    size_t most;
  } cases[] = {{&FontGB2312_16, 1, 240000}, {&FontGB2312_16_4bpp, 4, 700000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font->name);
    EXPECT_EQ(c.font->bpp, c.bpp);
    EXPECT_LE(ufont_bytes(c.font), c.most);
    size_t missing = 0;
    for (uint32_t cp : all) missing += ufont_find(c.font, cp) < 0;
    for (uint32_t cp = 0x20; cp <= 0x7E; ++cp) missing += ufont_find(c.font, cp) < 0;
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(c.font->glyph_count, 7445u + 95u);
    EXPECT_LT(ufont_find(c.font, 0x4E02), 0);  // in the CJK block, not in GB2312
  }
}

TEST(ShippedFonts, SansCoverLatin1AndTheStatusSymbols) {
  const uint32_t symbols[] = {0xB0, 0xB1, 0xB5, 0x2190, 0x2191, 0x2192, 0x2193, 0x2500, 0x2502, 0x250C,
                              0x2588, 0x2591, 0x2592, 0x2593, 0xFFFD};
  for (const uFONT* font : {&FontSans12, &FontSans16, &FontSans24}) {
    SCOPED_TRACE(font->name);
    EXPECT_EQ(font->bpp, 4);
    for (uint32_t cp = 0x20; cp <= 0xFF; ++cp)
      if (cp < 0x7F || cp >= 0xA0) {
        EXPECT_GE(ufont_find(font, cp), 0) << cp;
      }
    for (uint32_t cp : symbols) EXPECT_GE(ufont_find(font, cp), 0) << cp;
    EXPECT_LT(ufont_find(font, 0x7F), 0);
  }
}

// The generator cuts each box to the glyph's ink, so a correctly decoded glyph has ink in its first
// and last row and column; a decoder that slips shows here. Each glyph is drawn alone, opaque ink
// over paper, and its pixels read back.
TEST(ShippedFonts, EveryGlyphDecodesToItsTightBox) {
  constexpr uint16_t kPaper = 0x0000, kInk = 0xFFDF;
  ufont_fixture::Canvas canvas(64, 64, kPaper);
  for (const uFONT* font : UFONTS_SHIPPED) {
    SCOPED_TRACE(font->name);
    size_t bad = 0;
    for (uint32_t r = 0; r < font->range_count; ++r)
      for (uint32_t cp = font->ranges[r].first; cp <= font->ranges[r].last; ++cp) {
        const int32_t glyph = ufont_find(font, cp);
        if (glyph < 0) continue;
        const uFONT_METRICS& m = font->metrics[font->glyphs[glyph] & 0x3FF];
        if (m.width == 0) continue;
        char text[5] = {};
        if (cp < 0x80) {
          text[0] = static_cast<char>(cp);
        } else if (cp < 0x800) {
          text[0] = static_cast<char>(0xC0 | cp >> 6), text[1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          text[0] = static_cast<char>(0xE0 | cp >> 12), text[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
          text[2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        const int x0 = 16 + m.left, y0 = 16 + font->ascent - m.top;
        Paint_DrawText(16, 16, text, font, 0xFFFF, kInk);
        const auto inked = [&](int x, int y) { return Paint_GetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y)) != kPaper; };
        bool top = false, bottom = false, left = false, right = false, outside = false;
        // The box and a margin of 2 around it: the glyph's ink must lie in the box.
        const int left_edge = std::max(0, x0 - 2), top_edge = std::max(0, y0 - 2);
        const int right_edge = std::min(64, x0 + m.width + 2), bottom_edge = std::min(64, y0 + m.height + 2);
        for (int y = top_edge; y < bottom_edge; ++y)
          for (int x = left_edge; x < right_edge; ++x) {
            if (!inked(x, y)) continue;
            const bool in = x >= x0 && x < x0 + m.width && y >= y0 && y < y0 + m.height;
            outside |= !in;
            top |= y == y0, bottom |= y == y0 + m.height - 1, left |= x == x0, right |= x == x0 + m.width - 1;
          }
        if (outside || !top || !bottom || !left || !right) ++bad;
        Paint_ClearWindows(static_cast<uint16_t>(left_edge), static_cast<uint16_t>(top_edge),
                           static_cast<uint16_t>(right_edge), static_cast<uint16_t>(bottom_edge), kPaper);
      }
    EXPECT_EQ(bad, 0u);
  }
}

// With an opaque background the text is its transparent drawing over its cells painted first:
// ink a glyph puts beyond its advance (the full block's right column, the f's hook over the o)
// is not painted over by the next cell.
TEST(ShippedFonts, AnOpaqueBackgroundKeepsInkThatReachesIntoTheNextCell) {
  const struct {
    const char *text;
    const uFONT *font;
  } cases[] = {{"\u2588 ", &FontSans16}, {"fo", &FontSans24}, {"ff", &FontSans24}, {"j\u2588j", &FontSans12}};
  constexpr uint16_t kW = 80, kH = 40, kInk = 0x0000, kPaper = 0xF81F;
  for (const auto &c : cases) {
    std::vector<uint16_t> opaque(kW * kH), cells(kW * kH);
    Paint_NewImage(cells.data(), kW, kH, 0, 0x07E0, 16);
    const int32_t end = Paint_DrawText(2, 2, c.text, c.font, 0xFFFF, kInk);
    Paint_ClearWindows(2, 2, static_cast<uint16_t>(end), static_cast<uint16_t>(2 + c.font->line_height), kPaper);
    Paint_DrawText(2, 2, c.text, c.font, 0xFFFF, kInk);
    Paint_NewImage(opaque.data(), kW, kH, 0, 0x07E0, 16);
    Paint_DrawText(2, 2, c.text, c.font, kPaper, kInk);
    EXPECT_EQ(opaque, cells) << c.text;
  }
}

}  // namespace
