// The text operations on hand-made fonts: pen positions and widths, line breaking and alignment
// as character pictures, the clean cut at a box's bottom, blending against the reference formula,
// the run-length code, fallback and the box of a missing code point, rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "ufont_fixture.h"

namespace {

using ufont_fixture::block;
using ufont_fixture::Canvas;
using ufont_fixture::Font;
using Picture = std::vector<std::string>;

constexpr uint16_t kPaper = 0x0000;
constexpr uint16_t kInk = 0x07E0;
constexpr uint16_t kTransparent = 0xFFFF;

// Letters are blocks two wide and two tall in an advance of three, CJK characters three wide in
// four; the space is blank, two wide. Lines are three rows: two of ink and a blank one.
const Font& blocks() {
  static const Font font(
      {
          block(' ', 2, 0, 0), block(0x2C, 2, 1, 1),  // ','
          block('a', 3, 2, 2), block('b', 3, 2, 2), block('c', 3, 2, 2), block('d', 3, 2, 2),
          block(0x4E00, 4, 3, 2),                     // 一
          block(0x4E8C, 4, 3, 2),                     // 二
          block(0xFF0C, 2, 1, 1),                     // fullwidth comma: no break before it
      },
      1, 3, 2);
  return font;
}

TEST(TextWidth, SumsAdvancesIncludingBoxesAndReplacements) {
  const struct {
    const char* text;
    int32_t width;
  } cases[] = {
      {"", 0},
      {"a", 3},
      {"ab cd", 14},
      {"\xE4\xB8\x80\xE4\xBA\x8C", 8},  // 一二
      {"a\tb\n", 6},                    // controls take no room
      {"a\xE4\xB8" "b", 3 + 3 + 3},     // a cut sequence: one U+FFFD, which the font lacks: a box of 3
      {"\xF0\x9F\x98\x80", 3},          // a code point no font has: a box, line height / 3 + 2
  };
  for (const auto& c : cases) EXPECT_EQ(Paint_TextWidth(c.text, &blocks()), c.width) << c.text;
  EXPECT_EQ(Paint_TextWidth(nullptr, &blocks()), 0);
  EXPECT_EQ(Paint_TextWidth("a", nullptr), 0);
}

TEST(DrawText, ReturnsThePenAndDrawsEachGlyphAtItsPen) {
  Canvas canvas(16, 3, kPaper);
  EXPECT_EQ(Paint_DrawText(-2, 0, "ab\xE4\xB8\x80" "c", &blocks(), kTransparent, kInk), -2 + 13);
  EXPECT_EQ(canvas.picture(kInk, kPaper), (Picture{
                                              ".##.###.##......",  // 'a' is left of the canvas
                                              ".##.###.##......",
                                              "................",
                                          }));
  EXPECT_EQ(Paint_DrawText(3, 0, nullptr, &blocks(), kTransparent, kInk), 3);
}

struct BoxCase {
  const char* what;
  const char* text;
  int32_t width;
  TEXT_ALIGN align;
  Picture picture;  // the box, 8 columns by 6 rows (two lines)
};

TEST(DrawTextBox, BreaksAndAlignsLines) {
  const BoxCase cases[] = {
      {"break at the space, left", "ab cd", 8, TEXT_ALIGN_LEFT,
       {"##.##...", "##.##...", "........", "##.##...", "##.##...", "........"}},
      {"centred: the spare pixels halved", "ab cd", 8, TEXT_ALIGN_CENTER,
       {".##.##..", ".##.##..", "........", ".##.##..", ".##.##..", "........"}},
      {"right", "ab cd", 8, TEXT_ALIGN_RIGHT,
       {"..##.##.", "..##.##.", "........", "..##.##.", "..##.##.", "........"}},
      {"spaces at the end of a line are not aligned", "a   b", 5, TEXT_ALIGN_RIGHT,
       {"..##....", "..##....", "........", "..##....", "..##....", "........"}},
      {"a word wider than the box is cut", "abcd", 8, TEXT_ALIGN_LEFT,
       {"##.##...", "##.##...", "........", "##.##...", "##.##...", "........"}},
      {"between two CJK characters", "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x80", 8, TEXT_ALIGN_LEFT,
       {"###.###.", "###.###.", "........", "###.....", "###.....", "........"}},
      {"never before a closing mark", "\xE4\xB8\x80\xE4\xB8\x80\xEF\xBC\x8C", 8, TEXT_ALIGN_LEFT,
       {"###.....", "###.....", "........", "###.....", "###.#...", "........"}},
      {"Latin after CJK", "\xE4\xB8\x80" "ab", 8, TEXT_ALIGN_LEFT,
       {"###.....", "###.....", "........", "##.##...", "##.##...", "........"}},
      {"at a newline", "a\n\nb", 8, TEXT_ALIGN_LEFT,
       {"##......", "##......", "........", "........", "........", "........"}},
  };
  for (const BoxCase& c : cases) {
    Canvas canvas(8, 6, kPaper);
    Paint_DrawTextBox(0, 0, c.width, 6, c.text, &blocks(), kTransparent, kInk, c.align);
    EXPECT_EQ(canvas.picture(kInk, kPaper), c.picture) << c.what;
  }
}

TEST(DrawTextBox, DrawsWholeLinesOnlyInsideTheBoxAndSaysWhereItStopped) {
  Canvas canvas(10, 9, kPaper);
  const char* text = "ab cd ab";
  // Box at (1, 1), 7 wide and 5 tall: one line of 3 rows fits, the second would reach row 6.
  EXPECT_EQ(Paint_DrawTextBox(1, 1, 7, 5, text, &blocks(), 0x001F, kInk, TEXT_ALIGN_LEFT), 3u);
  EXPECT_EQ(canvas.picture(kInk, kPaper), (Picture{
                                              "..........",
                                              ".##?##??..",
                                              ".##?##??..",
                                              ".???????..",
                                              ".???????..",
                                              ".???????..",
                                              "..........",
                                              "..........",
                                              "..........",
                                          }));  // '?' is the box's background
  Canvas all(10, 9, kPaper);
  EXPECT_EQ(Paint_DrawTextBox(0, 0, 10, 9, text, &blocks(), kTransparent, kInk, TEXT_ALIGN_LEFT), 8u);
  EXPECT_EQ(Paint_DrawTextBox(0, 0, 0, 9, text, &blocks(), kTransparent, kInk, TEXT_ALIGN_LEFT), 0u);
}

// The same colour mixing, written independently: each field (fg * a + dst * (255 - a) + 127) / 255.
uint16_t reference(uint16_t dst, uint16_t fg, unsigned a) {
  const auto mix = [a](unsigned d, unsigned f) { return (f * a + d * (255 - a) + 127) / 255; };
  return static_cast<uint16_t>(mix(dst >> 11, fg >> 11) << 11 | mix(dst >> 5 & 63, fg >> 5 & 63) << 5 |
                               mix(dst & 31, fg & 31));
}

TEST(DrawText, BlendsEachLevelByTheFormula) {
  for (unsigned bpp : {2u, 4u}) {
    SCOPED_TRACE(bpp);
    std::vector<unsigned> levels;
    for (unsigned l = 1; l < (1u << bpp); ++l)
      if (bpp != 4 || l <= 12 || l == 15) levels.push_back(l);
    const auto n = static_cast<uint8_t>(levels.size());
    const Font font({{'g', {static_cast<uint8_t>(n + 2), n, 1, 1, 1}, ufont_fixture::plain(levels, bpp)}},
                    static_cast<uint8_t>(bpp), 2, 1);
    const uint16_t under = 0x8A5C, fg = 0x3D07, background = 0xC618;
    Canvas canvas(static_cast<uint16_t>(n + 4), 2, under);
    Paint_DrawText(0, 0, "g", &font, kTransparent, fg);
    Paint_DrawText(0, 1, "g", &font, background, fg);
    for (unsigned i = 0; i < n; ++i) {
      const unsigned alpha = levels[i] * 255 / ((1u << bpp) - 1);
      EXPECT_EQ(Paint_GetPixel(static_cast<uint16_t>(1 + i), 0), reference(under, fg, alpha)) << "level " << levels[i];
      EXPECT_EQ(Paint_GetPixel(static_cast<uint16_t>(1 + i), 1), reference(background, fg, alpha));
    }
    EXPECT_EQ(Paint_GetPixel(0, 1), background);  // the cell, outside the glyph's box
    EXPECT_EQ(Paint_GetPixel(static_cast<uint16_t>(n + 1), 1), background);
    EXPECT_EQ(Paint_GetPixel(static_cast<uint16_t>(n + 2), 1), under);  // past the advance
  }
}

TEST(DrawText, ReadsRunLengthCodedGlyphs) {
  // 4 bits, 5 x 2: . . . 7 F / F F . . .  as 0x0 1 (3 empty), 0x7, 0xF 1 (3 full), 0x0 1 (3 empty).
  // 1 bit, 4 x 1: # . # #  as 0xD, 0xE, 0xF 0 (2 full).
  const Font four({{'r', {5, 5, 2, 0, 2}, {0x01, 0x7F, 0x10, 0x10}}}, 4, 2, 2);
  const Font one({{'r', {4, 4, 1, 0, 1}, {0xDE, 0xF0}}}, 1, 1, 1);
  Canvas canvas(5, 3, kPaper);
  Paint_DrawText(0, 0, "r", &four, kTransparent, kInk);
  Paint_DrawText(0, 2, "r", &one, kTransparent, kInk);
  EXPECT_EQ(canvas.picture(kInk, kPaper), (Picture{"...?#", "##...", "#.##."}));
  EXPECT_EQ(Paint_GetPixel(3, 0), reference(kPaper, kInk, 7 * 17));
}

TEST(DrawText, FallsBackAlongTheChainThenDrawsABox) {
  const Font latin({block('a', 3, 2, 2)}, 1, 3, 2);
  const Font cjk({block(0x4E00, 4, 3, 2)}, 1, 3, 2);
  uFONT first = latin.copy();
  uFONT second = cjk.copy();
  first.fallback = &second;
  second.fallback = &first;  // a loop: the lookup still ends
  Canvas canvas(14, 3, kPaper);
  EXPECT_EQ(Paint_DrawText(0, 0, "a\xE4\xB8\x80\xE4\xBA\x8C" "a", &first, kTransparent, kInk), 13);
  EXPECT_EQ(canvas.picture(kInk, kPaper), (Picture{
                                              "##.###..#.##..",  // the box of U+4E8C: 1 wide (3 - 2), 2 tall
                                              "##.###..#.##..",
                                              "..............",
                                          }));
}

TEST(DrawText, GoesThroughRotationAndMirroring) {
  Canvas upright(8, 3, kPaper);
  Paint_DrawText(1, 0, "ab", &blocks(), kTransparent, kInk);
  const Picture expected = upright.picture(kInk, kPaper);
  for (uint16_t rotate : {90, 180, 270}) {
    Canvas canvas(rotate == 180 ? 8 : 3, rotate == 180 ? 3 : 8, kPaper, rotate);
    Paint_SetMirroring(MIRROR_HORIZONTAL);
    Paint_DrawText(1, 0, "ab", &blocks(), kTransparent, kInk);
    EXPECT_EQ(canvas.picture(kInk, kPaper), expected) << "rotation " << rotate;
  }
}

}  // namespace
