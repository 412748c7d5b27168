// The text operations one behaviour at a time: range tests and messages, glyph bits and colours,
// pen positions and wrap points, the two-byte lookup, and the number, float and clock texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "GUI_Paint.h"
#include "text_support.h"

namespace {

using text_test::printed;
using text_test::CurrentCanvas;
using text_test::kUntouchedPixel;

constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kPaper = 0x001F;
// As a background this leaves the cells under clear bits alone, which the tests check against
// kUntouchedPixel.
constexpr uint16_t kTransparent = 0xFFFF;

const std::string kCharMessage = "Debug : Paint_DrawChar Input exceeds the normal display range\r\n";
const std::string kStringMessage = "Debug : Paint_DrawString_EN Input exceeds the normal display range\r\n";
// The number operation reports under the name Paint_DisNum, not the name it is called by.
const std::string kNumMessage = "Debug : Paint_DisNum Input exceeds the normal display range\r\n";

std::string repeated(const std::string &line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) {
    lines += line;
  }
  return lines;
}

// The cells of a fresh w x h canvas after `draw`.
std::vector<uint16_t> render(uint16_t w, uint16_t h, const std::function<void()> &draw) {
  // The Paint calls name no canvas and draw into the one set up here, so it has to be constructed
  // before `draw` runs and live until its cells are copied out.
  CurrentCanvas canvas(w, h);
  draw();
  return canvas.contents();
}

// Reads the expected bit straight from the font table. The code must be 32 or above and have a
// glyph, since the unsigned subtraction would wrap for smaller ones.
bool glyph_bit(const sFONT &font, unsigned char code, unsigned row, unsigned column) {
  const unsigned stride = (font.Width + 7u) / 8u;
  const uint8_t byte = font.table[(code - 32u) * font.Height * stride + row * stride + column / 8];
  return (byte & (0x80u >> (column % 8))) != 0;
}

// Same row layout as glyph_bit, but each entry carries its own bitmap, so no offset for the code
// is needed.
bool matrix_bit(const cFONT &font, const CH_CN &entry, unsigned row, unsigned column) {
  const unsigned stride = (font.Width + 7u) / 8u;
  return (static_cast<uint8_t>(entry.matrix[row * stride + column / 8]) & (0x80u >> (column % 8))) != 0;
}

struct Position {
  uint16_t x;
  uint16_t y;
};

// The string drawn one character at a time at the given pen positions, in order.
std::vector<uint16_t> chars_at(uint16_t w, uint16_t h, const std::string &text, const sFONT &font,
                               const std::vector<Position> &pen, uint16_t background) {
  return render(w, h, [&] {
    // `pen` needs a position for each character. Drawing in text order matters where cells share a
    // place, because the later one paints over the earlier.
    for (size_t i = 0; i < text.size(); ++i) {
      Paint_DrawChar(pen[i].x, pen[i].y, text[i], &font, kInk, background);
    }
  });
}

std::vector<uint16_t> string_en(uint16_t w, uint16_t h, uint16_t x, uint16_t y, const std::string &text,
                                const sFONT &font) {
  // Background comes before ink here, the reverse of Paint_DrawChar in chars_at; the two helpers
  // are compared with each other, so both must end up with kInk on kPaper.
  return render(w, h, [&] { Paint_DrawString_EN(x, y, text.c_str(), &font, kPaper, kInk); });
}

TEST(TextRange, StartPositionsAtTheEdgePassAndOneBeyondIsReported) {
  struct Operation {
    const char *name;
    std::function<void(uint16_t, uint16_t)> draw;
    std::string message;
  };
  // A float expects the message of the string operation, which does the range test for it, and an
  // empty string is still range-tested. The two-byte text expects no message anywhere.
  const Operation operations[] = {
      {"char", [](uint16_t x, uint16_t y) { Paint_DrawChar(x, y, 'M', &Font8, kInk, kPaper); }, kCharMessage},
      {"string", [](uint16_t x, uint16_t y) { Paint_DrawString_EN(x, y, "MW", &Font8, kPaper, kInk); },
       kStringMessage},
      {"empty string", [](uint16_t x, uint16_t y) { Paint_DrawString_EN(x, y, "", &Font8, kPaper, kInk); },
       kStringMessage},
      {"number", [](uint16_t x, uint16_t y) { Paint_DrawNum(x, y, 88, &Font8, kPaper, kInk); }, kNumMessage},
      {"float", [](uint16_t x, uint16_t y) { Paint_DrawFloatNum(x, y, 8.88, 1, &Font8, kPaper, kInk); },
       kStringMessage},
      {"chinese", [](uint16_t x, uint16_t y) { Paint_DrawString_CN(x, y, "abc", &Font12CN, kPaper, kInk); }, ""},
  };
  constexpr uint16_t kW = 40;
  constexpr uint16_t kH = 30;
  // A start equal to the width or height is accepted silently although nothing of it can be seen;
  // the first value past it is reported.
  const struct {
    uint16_t x, y;
    bool reported;
  } starts[] = {{kW, 0, false}, {0, kH, false}, {kW, kH, false}, {kW + 1, 0, true}, {0, kH + 1, true}};
  for (const auto &op : operations) {
    for (const auto &start : starts) {
      SCOPED_TRACE(std::string(op.name) + " at " + std::to_string(start.x) + "," + std::to_string(start.y));
      CurrentCanvas canvas(kW, kH);
      const std::string out = printed([&] { op.draw(start.x, start.y); });
      EXPECT_EQ(out, start.reported ? op.message : "");
      // Holds for accepted starts too. From x 40 on a canvas 40 wide, wrapping returns the pen to
      // x 40, so no cell becomes visible.
      EXPECT_TRUE(canvas.untouched());
    }
  }
}

TEST(TextRange, CellsReachingPastTheEdgeKeepTheirVisiblePart) {
  CurrentCanvas canvas(30, 20);
  // A space has no set bits, so its cell is all paper. Started at 29,19 on a 30 by 20 canvas, only
  // its top left pixel lies inside.
  EXPECT_EQ(printed([] { Paint_DrawChar(29, 19, ' ', &Font8, kInk, kPaper); }), "");
  for (unsigned y = 0; y < 20; ++y) {
    for (unsigned x = 0; x < 30; ++x) {
      EXPECT_EQ(canvas.pixel(x, y), x == 29 && y == 19 ? kPaper : kUntouchedPixel) << x << "," << y;
    }
  }
}

TEST(DrawChar, InkOnSetBitsBackgroundOnClearBitsTransparentLeavesThem) {
  // Black is included to show that 0x0000 is an ordinary background and only 0xFFFF is
  // transparent.
  for (const uint16_t background : {kPaper, uint16_t{0x0000}, kTransparent}) {
    for (const sFONT *font : {&Font8, &Font12, &Font16, &Font20, &Font24, &Font48, &Font50}) {
      SCOPED_TRACE(testing::Message() << "background " << background << " font " << font->Width);
      CurrentCanvas canvas(64, 64);
      Paint_DrawChar(3, 2, '@', font, kInk, background);
      for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
          const bool inside = x >= 3 && x < 3u + font->Width && y >= 2 && y < 2u + font->Height;
          uint16_t expected = kUntouchedPixel;
          // `inside` has to be tested first: y - 2 and x - 3 are unsigned and would wrap to huge
          // table offsets outside the cell.
          if (inside && glyph_bit(*font, '@', y - 2, x - 3)) {
            expected = kInk;
          } else if (inside && background != kTransparent) {
            expected = background;
          }
          ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
      }
    }
  }
}

TEST(DrawChar, CodesWithoutAGlyphDrawABlankCell) {
  // 31 is the last code below the glyphs. 127 is the first above them in the smaller fonts, and
  // 128 the first above them in Font48 and Font50, which have one glyph more.
  const struct {
    const sFONT *font;
    unsigned char code;
  } cases[] = {{&Font8, 0}, {&Font8, 31}, {&Font12, 127}, {&Font24, 127}, {&Font24, 128},
               {&Font24, 255}, {&Font48, 128}, {&Font50, 255}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << unsigned{c.code} << " width " << c.font->Width);
    // A space paints the whole cell with paper, so equality shows that a missing glyph still
    // clears its cell.
    EXPECT_EQ(render(64, 64, [&] { Paint_DrawChar(1, 1, static_cast<char>(c.code), c.font, kInk, kPaper); }),
              render(64, 64, [&] { Paint_DrawChar(1, 1, ' ', c.font, kInk, kPaper); }));
    // With a transparent background the same blank cell must leave no trace, which rules out stray
    // ink.
    CurrentCanvas canvas(64, 64);
    Paint_DrawChar(1, 1, static_cast<char>(c.code), c.font, kInk, kTransparent);
    EXPECT_TRUE(canvas.untouched());
  }
}

TEST(DrawChar, Code127IsTheBoxInFont48AndFont50) {
  for (const sFONT *font : {&Font48, &Font50}) {
    CurrentCanvas canvas(32, 52);
    // The transparent background makes this telling: a blank cell would leave the canvas
    // untouched, so a change has to come from set bits of the glyph.
    Paint_DrawChar(0, 0, 127, font, kInk, kTransparent);
    EXPECT_FALSE(canvas.untouched());
  }
}

TEST(DrawStringEN, PenPositionsAndWrapPoints) {
  // Font24 cells are 17 by 24, so ten fit in 172 pixels. With a start at y 1 the second line ends
  // at 49: height 48 sends the pen back to the start, height 49 keeps the line. At x 30 on a width
  // of 40 no character fits, so the pen drops a line before each one: 24, 48, 72, then 96 + 24
  // passes 100 and it returns to y 0.
  const struct {
    const char *name;
    uint16_t w, h, x, y;
    std::string text;
    std::vector<Position> pen;
  } cases[] = {
      {"ten per line, the eleventh wraps", 172, 320, 0, 0, "ABCDEFGHIJK",
       {{0, 0}, {17, 0}, {34, 0}, {51, 0}, {68, 0}, {85, 0}, {102, 0}, {119, 0}, {136, 0}, {153, 0}, {0, 24}}},
      {"a cell ending on the right edge stays", 172, 320, 2, 5, "ABCDEFGHIJK",
       {{2, 5}, {19, 5}, {36, 5}, {53, 5}, {70, 5}, {87, 5}, {104, 5}, {121, 5}, {138, 5}, {155, 5}, {2, 29}}},
      {"past the bottom back to the start", 40, 48, 3, 1, "ABCD", {{3, 1}, {20, 1}, {3, 1}, {20, 1}}},
      {"a line ending on the bottom edge stays", 40, 49, 3, 1, "ABCDEF",
       {{3, 1}, {20, 1}, {3, 25}, {20, 25}, {3, 1}, {20, 1}}},
      {"no room for a line", 172, 30, 4, 10, "ABC", {{4, 10}, {4, 10}, {4, 10}}},
      {"no room for a character", 40, 100, 30, 0, "ABCDEF",
       {{30, 24}, {30, 48}, {30, 72}, {30, 0}, {30, 24}, {30, 48}}},
      {"control and high bytes are cells", 172, 320, 0, 0, "A\nB\r\x7f\xe9",
       {{0, 0}, {17, 0}, {34, 0}, {51, 0}, {68, 0}, {85, 0}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole canvases checks the order of drawing as well as the positions, since
    // returning to the start draws over earlier characters.
    EXPECT_EQ(string_en(c.w, c.h, c.x, c.y, c.text, Font24), chars_at(c.w, c.h, c.text, Font24, c.pen, kPaper));
  }
}

TEST(DrawStringEN, EmptyStringDrawsNothing) {
  CurrentCanvas canvas(20, 20);
  EXPECT_EQ(printed([] { Paint_DrawString_EN(0, 0, "", &Font8, kPaper, kInk); }), "");
  EXPECT_TRUE(canvas.untouched());
}

TEST(DrawStringEN, TransparentBackgroundKeepsWhatIsUnderTheText) {
  const std::string text = "Hi!";
  // Font12 advances by 7, hence pens at 1, 8 and 15. Both sides use a transparent background, so
  // an operation that painted paper under the text would differ.
  EXPECT_EQ(render(60, 20, [&] { Paint_DrawString_EN(1, 1, text.c_str(), &Font12, kTransparent, kInk); }),
            chars_at(60, 20, text, Font12, {{1, 1}, {8, 1}, {15, 1}}, kTransparent));
}

// Entries chosen to tell the lookup rules apart: a doubled code with different bitmaps, an ASCII
// entry whose second index byte is not 0, and a code differing from another in the second byte.
constexpr CH_CN kLookupEntries[] = {
    {{0xB0, 0xA1}, {'\xFF', '\x00'}},
    {{'a', 0x55}, {'\x81', '\x81'}},
    {{0xB0, 0xA1}, {'\x00', '\xFF'}},
    {{0xB0, 0xA2}, {'\x3C', '\x3C'}},
};
// Four entries with cells 8 wide and 2 high. ASCII advances by only 5, so the cell after an ASCII
// character covers the last three columns of it.
const cFONT kLookupFont = {kLookupEntries, 4, 5, 8, 2};

// The rows of each cell drawn by the lookup font, as a string of '#' (ink), '.' (paper) and ' '.
std::vector<std::string> lookup_rows(const char *text) {
  CurrentCanvas canvas(40, 2);
  // Starting at x 1 leaves an empty column on the left, where a cell placed too early would show.
  Paint_DrawString_CN(1, 0, text, &kLookupFont, kPaper, kInk);
  std::vector<std::string> rows(2);
  for (unsigned y = 0; y < 2; ++y) {
    for (unsigned x = 0; x < 40; ++x) {
      const uint16_t p = canvas.pixel(x, y);
      rows[y] += p == kInk ? '#' : p == kPaper ? '.' : ' ';
    }
  }
  return rows;
}

TEST(DrawStringCN, FirstMatchingEntryAndAdvances) {
  // For "aa" and a two-byte code the cells start at 1, 6 and 11. The second paints paper over the
  // first one's right edge at 8, and the third does the same to the second one's at 13, where its
  // own ink begins. For the unknown codes, z moves the pen from 1 to 6 and the pair to 14, where
  // the first visible cell starts; byte 1 then moves it from 19 to 24.
  const struct {
    const char *name;
    const char *text;
    std::vector<std::string> rows;
  } cases[] = {
      {"first of a doubled code", "\xB0\xA1", {" ########                               ",
                                             " ........                               "}},
      {"ascii ignores the second index byte", "a", {" #......#                               ",
                                                    " #......#                               "}},
      {"second byte compared", "\xB0\xA2", {" ..####..                               ",
                                            " ..####..                               "}},
      {"ascii advances by ASCII_Width, two bytes by Width", "aa\xB0\xA2",
       {" #....#......####..                     ", " #....#......####..                     "}},
      {"unknown codes leave a gap of their advance", "z\xC1\xC1" "a\x01" "a",
       {"              #......#  #......#        ", "              #......#  #......#        "}},
      {"text ending after a lead byte stops there", "a\xB0", {" #......#                               ",
                                                              " #......#                               "}},
      {"a lone lead byte draws nothing", "\xB0", {"                                        ",
                                                 "                                        "}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly the bytes of the text and its terminator, so a read past it is caught.
    const std::string text = c.text;
    const std::vector<char> bytes(text.c_str(), text.c_str() + text.size() + 1);
    EXPECT_EQ(lookup_rows(bytes.data()), c.rows);
  }
}

TEST(DrawStringCN, NoRangeTestNoMessageAndTransparentBackground) {
  CurrentCanvas canvas(40, 2);
  // Both coordinates lie beyond the 40 by 2 canvas by more than the edge that is accepted
  // elsewhere, yet no message may appear.
  EXPECT_EQ(printed([] { Paint_DrawString_CN(45, 3, "a\xB0\xA1", &kLookupFont, kPaper, kInk); }), "");
  EXPECT_TRUE(canvas.untouched());
  Paint_DrawString_CN(0, 0, "a", &kLookupFont, kTransparent, kInk);
  // The bitmap rows of 'a' are 0x81, so only columns 0 and 7 carry ink and column 1 shows whether
  // the background was left alone.
  EXPECT_EQ(canvas.pixel(0, 0), kInk);
  EXPECT_EQ(canvas.pixel(1, 0), kUntouchedPixel);
  EXPECT_EQ(canvas.pixel(7, 1), kInk);
}

TEST(DrawStringCN, ProjectFontsDrawTheirEntriesAtTheirAdvance) {
  // Writes every entry of a font into one text and predicts the ink from the table. The expected
  // left edges come from summing the advances, so one wrong advance shifts everything after it.
  for (const cFONT *font : {&Font12CN, &Font24CN}) {
    SCOPED_TRACE(testing::Message() << "font height " << font->Height);
    std::string text;
    std::vector<std::pair<const CH_CN *, unsigned>> cells;
    unsigned x = 0;
    for (unsigned i = 0; i < font->size; ++i) {
      const CH_CN &entry = font->table[i];
      cells.emplace_back(&entry, x);
      text += static_cast<char>(entry.index[0]);
      // Only codes from 0x80 up take a second byte in the text; adding it for an ASCII entry would
      // draw another character.
      if (entry.index[0] >= 0x80) {
        text += static_cast<char>(entry.index[1]);
      }
      x += entry.index[0] >= 0x80 ? font->Width : font->ASCII_Width;
    }
    // The extra Width gives the last cell room, since an ASCII cell is drawn Width wide even
    // though it advances by ASCII_Width.
    CurrentCanvas canvas(static_cast<uint16_t>(x + font->Width), font->Height);
    Paint_DrawString_CN(0, 0, text.c_str(), font, kTransparent, kInk);
    std::vector<bool> ink(size_t{canvas.width()} * canvas.height(), false);
    for (const auto &[entry, left] : cells) {
      // The doubled entry of Font24CN is drawn from its first copy, and the copies are identical.
      for (unsigned row = 0; row < font->Height; ++row) {
        for (unsigned column = 0; column < font->Width; ++column) {
          if (matrix_bit(*font, *entry, row, column)) {
            // Ink is collected as a union because the text is drawn transparent: where cells
            // overlap, a later one adds ink and erases none.
            ink[left + column + row * size_t{canvas.width()}] = true;
          }
        }
      }
    }
    for (unsigned y = 0; y < canvas.height(); ++y) {
      for (unsigned xx = 0; xx < canvas.width(); ++xx) {
        ASSERT_EQ(canvas.pixel(xx, y), ink[xx + y * size_t{canvas.width()}] ? kInk : kUntouchedPixel) << xx << "," << y;
      }
    }
  }
}

TEST(DrawStringCN, Font12CNAsciiCellsOverlapOnlyBlankColumns) {
  // The ASCII advance of this font is 11, giving 0, 11, 22 and 33. The single calls go from left
  // to right like the text does, because each cell paints paper over the part of its neighbour
  // that it overlaps.
  EXPECT_EQ(render(60, 21, [] { Paint_DrawString_CN(0, 0, "abcA", &Font12CN, kPaper, kInk); }), render(60, 21, [] {
              Paint_DrawString_CN(0, 0, "a", &Font12CN, kPaper, kInk);
              Paint_DrawString_CN(11, 0, "b", &Font12CN, kPaper, kInk);
              Paint_DrawString_CN(22, 0, "c", &Font12CN, kPaper, kInk);
              Paint_DrawString_CN(33, 0, "A", &Font12CN, kPaper, kInk);
            }));
}

TEST(DrawNum, DecimalDigitsWithALeadingMinusForNegatives) {
  // The smallest value matters most: its magnitude does not fit in an int32_t, so digits made by
  // negating the number first would overflow.
  const std::pair<int32_t, const char *> cases[] = {
      {0, "0"},           {7, "7"},
      {100, "100"},       {std::numeric_limits<int32_t>::max(), "2147483647"},
      {-1, "-1"},         {-40, "-40"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
  };
  for (const auto &[number, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(render(172, 40, [&] { Paint_DrawNum(2, 3, number, &Font12, kPaper, kInk); }),
              string_en(172, 40, 2, 3, text, Font12));
  }
}

TEST(DrawFloatNum, LastDecimalIsCutNotRounded) {
  // The number is printed with one decimal more than asked and loses its last character. So -1.25
  // with one decimal gives -1.2 and 3.7 with none keeps its point, while 2.9996 is already rounded
  // to 3.000 before the cut. Infinity and NaN keep all their letters. 1.0 with 254 decimals starts
  // as 257 characters, is cut to 254 and ends with 253: "1." and 251 zeros.
  const struct {
    double value;
    uint8_t decimals;
    std::string text;
  } cases[] = {
      {3.14159, 2, "3.14"},
      {2.996, 2, "2.99"},
      {2.9996, 2, "3.00"},
      {0.0, 1, "0.0"},
      {3.7, 0, "3."},
      {-1.25, 1, "-1.2"},
      {-0.004, 2, "-0.00"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
      {-std::numeric_limits<double>::infinity(), 2, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
      // Texts past the 254 characters of the buffer are cut there, then lose their last character.
      {1e308, 255, text_test::printf_fixed(1e308, 256).substr(0, 253)},
      {1.0, 254, "1." + std::string(251, '0')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Assigned inside the capture so that one drawing yields both its cells and its messages; the
    // string it is compared with is drawn afterwards, outside the capture.
    std::vector<uint16_t> drawn;
    const std::string out =
        printed([&] { drawn = render(172, 320, [&] { Paint_DrawFloatNum(0, 0, c.value, c.decimals, &Font8, kPaper, kInk); }); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(drawn, string_en(172, 320, 0, 0, c.text, Font8));
  }
  CurrentCanvas canvas(10, 10);
  // x 11 is one past the accepted edge of a canvas 10 wide, and the message is that of the string
  // operation.
  EXPECT_EQ(printed([] { Paint_DrawFloatNum(11, 0, 1.5, 1, &Font8, kPaper, kInk); }), kStringMessage);
}

TEST(DrawTime, CharacterOffsetsAndDrawingOrder) {
  // Offsets come from whole-number divisions of the width d. For 5, the first colon is at 5 + 1 +
  // 2 = 8, the minutes at 10 + 2 = 12 and the second colon at 20 + 2 - 1 = 21.
  const struct {
    const sFONT *font;
    std::vector<uint16_t> offsets;
  } cases[] = {
      {&Font24, {0, 17, 29, 42, 59, 72, 85, 102}},
      {&Font8, {0, 5, 8, 12, 17, 21, 25, 30}},
  };
  // Single-digit fields check the leading zeros: 9, 5 and 0 must appear as 09:05:00.
  const PAINT_TIME time{2025, 6, 30, 9, 5, 0};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.font->Width);
    std::vector<Position> pen;
    for (const uint16_t offset : c.offsets) {
      pen.push_back({static_cast<uint16_t>(4 + offset), 6});
    }
    // chars_at draws from left to right on paper, so where a colon and the next digit overlap the
    // digit has to win here as well.
    EXPECT_EQ(render(172, 40, [&] { Paint_DrawTime(4, 6, &time, c.font, kPaper, kInk); }),
              chars_at(172, 40, "09:05:00", *c.font, pen, kPaper));
  }
}

TEST(DrawTime, DateIsIgnoredAndFieldsFrom100AreTakenModulo100) {
  const PAINT_TIME plain{0, 0, 0, 23, 0, 55};
  // 123, 200 and 255 leave 23, 0 and 55, the time in `plain`. The date fields are at their largest
  // so that any use of them would show.
  const PAINT_TIME wide{65535, 255, 255, 123, 200, 255};
  EXPECT_EQ(render(172, 40, [&] { Paint_DrawTime(0, 0, &wide, &Font16, kPaper, kInk); }),
            render(172, 40, [&] { Paint_DrawTime(0, 0, &plain, &Font16, kPaper, kInk); }));
}

TEST(DrawTime, EachCellOutsideTheCanvasIsReportedAndSkipped) {
  const PAINT_TIME time{0, 0, 0, 12, 34, 56};
  std::vector<uint16_t> drawn;
  const std::string out =
      printed([&] { drawn = render(172, 40, [&] { Paint_DrawTime(100, 0, &time, &Font24, kPaper, kInk); }); });
  // From x 100 the eight cells start at 100, 117, 129, 142, 159, 172, 185 and 202. The one at 172
  // equals the width and is silent but invisible; the last two are beyond it and each print a
  // message.
  EXPECT_EQ(out, kCharMessage + kCharMessage);
  EXPECT_EQ(drawn, chars_at(172, 40, "12:34:", Font24, {{100, 0}, {117, 0}, {129, 0}, {142, 0}, {159, 0}, {172, 0}},
                            kPaper));
  CurrentCanvas canvas(172, 40);
  // Row 41 is past the height of 40 for all eight characters, and the clock has no range test of
  // its own, so the character message comes eight times.
  EXPECT_EQ(printed([&] { Paint_DrawTime(0, 41, &time, &Font24, kPaper, kInk); }), repeated(kCharMessage, 8));
  EXPECT_TRUE(canvas.untouched());
}

TEST(TextNullPointers, DrawNothingAndPrintNothing) {
  // A font can be present while its table is null. The second one also claims three entries, so
  // its size alone must not start a lookup.
  const sFONT no_table = {nullptr, 8, 8};
  const cFONT no_entries = {nullptr, 3, 8, 8, 8};
  CurrentCanvas canvas(20, 20);
  // All calls share one capture and one canvas, so a single message or painted cell from any of
  // them fails the test without telling which call caused it.
  const std::string out = printed([&] {
    Paint_DrawChar(0, 0, 'A', nullptr, kInk, kPaper);
    Paint_DrawChar(0, 0, 'A', &no_table, kInk, kPaper);
    Paint_DrawString_EN(0, 0, nullptr, &Font8, kPaper, kInk);
    Paint_DrawString_EN(0, 0, "A", nullptr, kPaper, kInk);
    Paint_DrawString_CN(0, 0, nullptr, &Font12CN, kPaper, kInk);
    Paint_DrawString_CN(0, 0, "a", nullptr, kPaper, kInk);
    Paint_DrawString_CN(0, 0, "a", &no_entries, kPaper, kInk);
    Paint_DrawNum(0, 0, 5, nullptr, kPaper, kInk);
    Paint_DrawFloatNum(0, 0, 5.5, 1, nullptr, kPaper, kInk);
    Paint_DrawTime(0, 0, nullptr, &Font8, kPaper, kInk);
    const PAINT_TIME time{};
    Paint_DrawTime(0, 0, &time, nullptr, kPaper, kInk);
  });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(canvas.untouched());
}

}  // namespace
