// The font tables: metrics, lengths, code ranges, the bitmap format's zero padding, the code-127
// box, and the entry layout of the two GB2312 fonts.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

// Compiled in here rather than linked, so that sizeof sees each table's length.
#include "font8.cpp"
#include "font12.cpp"
#include "font16.cpp"
#include "font20.cpp"
#include "font24.cpp"
#include "font48.cpp"
#include "font50.cpp"
#include "font12CN.cpp"
#include "font24CN.cpp"

namespace {

// Rows are padded to whole bytes and the leftmost pixel is the highest bit. With width 17 a row
// takes 3 bytes, so pixel (9, 2) is in byte 2 * 3 + 1 = 7 under mask 0x80 >> 1 = 0x40. Nothing
// checks x, y or the glyph's length, so callers must stay within the glyph.
bool ink(const uint8_t* glyph, int width, int x, int y) {
  return glyph[y * ((width + 7) / 8) + x / 8] & (0x80 >> (x % 8));
}

// One row per font, pairing the font struct with its raw table. The length is taken where the
// table's array type is still visible, because sizeof on the pointer kept here would give the
// pointer's size.
struct AsciiCase {
  const char* name;
  const sFONT* font;
  const uint8_t* table;
  size_t table_bytes;  // sizeof the table
  int width, height, glyph_bytes, glyphs;
  size_t expected_bytes;
};

// For Font24, 17 pixels need 3 bytes a row, 3 * 24 rows = 72 bytes a glyph, and 95 glyphs make
// 6840. Tables of 95 glyphs run from code 32 to 126; the two with 96 add code 127.
const AsciiCase kAscii[] = {
    {"Font8", &Font8, Font8_Table, sizeof Font8_Table, 5, 8, 8, 95, 760},
    {"Font12", &Font12, Font12_Table, sizeof Font12_Table, 7, 12, 12, 95, 1140},
    {"Font16", &Font16, Font16_Table, sizeof Font16_Table, 11, 16, 32, 95, 3040},
    {"Font20", &Font20, Font20_Table, sizeof Font20_Table, 14, 20, 40, 95, 3800},
    {"Font24", &Font24, Font24_Table, sizeof Font24_Table, 17, 24, 72, 95, 6840},
    {"Font48", &Font48, Font48_Table, sizeof Font48_Table, 28, 48, 192, 96, 18432},
    {"Font50", &Font50, Font50_Table, sizeof Font50_Table, 28, 50, 200, 96, 19200},
};

TEST(AsciiFonts, MetricsAndTableLength) {
  for (const AsciiCase& c : kAscii) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.font->table, c.table);
    EXPECT_EQ(c.font->Width, c.width);
    EXPECT_EQ(c.font->Height, c.height);
    EXPECT_EQ(c.table_bytes, c.expected_bytes);
    // The literal length above and this product are checked separately, so a wrong glyph count or
    // glyph size in the case table shows up as well.
    EXPECT_EQ(c.table_bytes, static_cast<size_t>(c.glyphs * c.glyph_bytes));
  }
}

TEST(AsciiFonts, SpaceIsBlankAndEveryOtherCodeHasInk) {
  for (const AsciiCase& c : kAscii) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.glyphs; ++i) {
      // Glyphs lie in code order from 32, so glyph i is code 32 + i: 'A' is 65 and sits at index
      // 33.
      const uint8_t* g = c.table + i * c.glyph_bytes;
      int bits = 0;
      for (int b = 0; b < c.glyph_bytes; ++b) bits += __builtin_popcount(g[b]);
      if (i == 0) {
        EXPECT_EQ(bits, 0) << "code 32";
      } else {
        EXPECT_GT(bits, 0) << "code " << 32 + i;
      }
    }
  }
}

TEST(AsciiFonts, BitsPastTheWidthAreZero) {
  for (const AsciiCase& c : kAscii) {
    SCOPED_TRACE(c.name);
    const int row_bytes = (c.width + 7) / 8;
    // Masks the unused low bits of a row's last byte. Width 11 leaves 3 used bits there, and 0xFF
    // >> 3 = 0x1F covers the other five. A width divisible by 8 shifts by 8 and gives 0, as no
    // bits are spare.
    const uint8_t spare = static_cast<uint8_t>(0xFF >> (c.width % 8 == 0 ? 8 : c.width % 8));
    // Walks the table as one run of rows; only the failure message divides by the height to name
    // the glyph. A failed ASSERT leaves the whole test, so fonts later in the list then go
    // unchecked.
    for (size_t row = 0; row * row_bytes < c.table_bytes; ++row)
      ASSERT_EQ(c.table[row * row_bytes + row_bytes - 1] & spare, 0)
          << "code " << 32 + row / c.height << ", row " << row % c.height;
  }
}

// Letters and digits without descenders all stand on one baseline: the same last ink row.
TEST(AsciiFonts, BaselineIsShared) {
  // A character added here must end on the same row as 'H' in every ASCII font. J, O, Q, S, c, o
  // and s are left out, besides the lower-case letters with descenders.
  const char* sitting = "ABCDEFGHIKLMNPRTUVWXYZabdefhiklmnrtuvwxz0123456789";
  for (const AsciiCase& c : kAscii) {
    SCOPED_TRACE(c.name);
    // Scans upwards from the bottom row and stops at the first ink. It returns -1 for a blank
    // glyph, which can't match a real baseline. The character must be 32 or above and present in
    // the table.
    auto last_row = [&](char ch) {
      const uint8_t* g = c.table + (ch - 32) * c.glyph_bytes;
      for (int y = c.height - 1; y >= 0; --y)
        for (int x = 0; x < c.width; ++x)
          if (ink(g, c.width, x, y)) return y;
      return -1;
    };
    const int baseline = last_row('H');
    for (const char* p = sitting; *p; ++p) EXPECT_EQ(last_row(*p), baseline) << "'" << *p << "'";
  }
}

// The rows top and bottom are inclusive, and top_stroke is the number of rows in the upper edge.
struct BoxCase {
  const char* name;
  const sFONT* font;
  int top, bottom, top_stroke;
};

// Code 127 of the large fonts: a hollow box in columns 2 to 10, strokes two pixels thick.
TEST(AsciiFonts, Code127IsAHollowBox) {
  // The upper edge differs: Font48 has rows 12 and 13, Font50 has rows 13 to 15. The lower edge is
  // two rows in both.
  const BoxCase cases[] = {{"Font48", &Font48, 12, 39, 2}, {"Font50", &Font50, 13, 41, 3}};
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = c.font->Width, h = c.font->Height;
    // Code 127 is index 95, the last glyph of a 96-glyph table. In Font48 it starts at 95 * 4 * 48
    // = 18240, which is 192 bytes before the end. The 95-glyph fonts have no such entry.
    const uint8_t* g = c.font->table + (127 - 32) * ((w + 7) / 8) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= 2 && x <= 10 && y >= c.top && y <= c.bottom;
        // This is also true outside the box, so it means something only together with inside. It
        // selects columns 2, 3, 9 and 10 and the upper and lower edge rows; comparing every pixel
        // then checks that the middle and the surroundings are blank too.
        const bool stroke = x <= 3 || x >= 9 || y < c.top + c.top_stroke || y >= c.bottom - 1;
        EXPECT_EQ(ink(g, w, x, y), inside && stroke) << "x " << x << ", y " << y;
      }
  }
}

// One row per GB2312 font. The width and height describe the bitmap cell, while ascii_width is the
// narrower advance used for ASCII letters.
struct CnCase {
  const char* name;
  const cFONT* font;
  const CH_CN* table;
  size_t table_bytes;
  int size, ascii_width, width, height;
  size_t expected_bytes;
  const char* kinds;  // per entry: 'C' a GB2312 character, else the ASCII letter it holds
};

// Each entry takes 166 bytes whatever the font, so 9 entries make 1494 and 27 make 4482.
const CnCase kCn[] = {
    {"Font12CN", &Font12CN, Font12CN_Table, sizeof Font12CN_Table, 9, 11, 16, 21, 1494, "CCCCCabcA"},
    {"Font24CN", &Font24CN, Font24CN_Table, sizeof Font24CN_Table, 27, 24, 32, 41, 4482,
     "CCCCCCCCCCCCCCCCCCCAabcCCCC"},
};

TEST(CnFonts, MetricsAndTableLength) {
  // 166 bytes hold a two-byte code and the 4 * 41 = 164 bytes of a 32 by 41 glyph.
  EXPECT_EQ(sizeof(CH_CN), 166u);
  for (const CnCase& c : kCn) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.font->table, c.table);
    EXPECT_EQ(c.font->size, c.size);
    EXPECT_EQ(c.font->ASCII_Width, c.ascii_width);
    EXPECT_EQ(c.font->Width, c.width);
    EXPECT_EQ(c.font->Height, c.height);
    EXPECT_EQ(c.table_bytes, c.expected_bytes);
    // The later tests index kinds by entry number, so it must have one letter per entry.
    EXPECT_EQ(std::strlen(c.kinds), static_cast<size_t>(c.size));
  }
}

// GB2312 bytes to UTF-8 through iconv; empty when they are not a GB2312 character.
std::string gb2312_to_utf8(const unsigned char code[2]) {
  iconv_t cd = iconv_open("UTF-8", "GB2312");
  char in[2] = {static_cast<char>(code[0]), static_cast<char>(code[1])};
  char out[8] = {};
  char *ip = in, *op = out;
  size_t il = 2, ol = sizeof out;
  // iconv moves op past what it wrote and counts il down. Requiring il == 0 means both input bytes
  // were used, and the text between out and op is the result.
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
  iconv_close(cd);
  return ok ? std::string(out, op) : std::string();
}

TEST(CnFonts, EntryKindsAndCodes) {
  for (const CnCase& c : kCn) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.size; ++i) {
      const unsigned char* index = c.table[i].index;
      SCOPED_TRACE("entry " + std::to_string(i + 1));
      if (c.kinds[i] == 'C') {
        // These bounds enclose the Chinese character rows of GB2312, 16 to 87. Some pairs inside
        // them are unassigned, which the conversion below detects.
        EXPECT_GE(index[0], 0xB0);
        EXPECT_LE(index[0], 0xF7);
        EXPECT_GE(index[1], 0xA1);
        EXPECT_LE(index[1], 0xFE);
        EXPECT_NE(gb2312_to_utf8(index), "");
      } else {
        EXPECT_EQ(index[0], static_cast<unsigned char>(c.kinds[i]));
        EXPECT_EQ(index[1], 0);
      }
    }
  }
}

TEST(CnFonts, EveryEntryHasInkAndAsciiInkStaysInItsAdvance) {
  for (const CnCase& c : kCn) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.size; ++i) {
      const uint8_t* m = reinterpret_cast<const uint8_t*>(c.table[i].matrix);
      int ink_pixels = 0, past_advance = 0;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          if (ink(m, c.width, x, y)) {
            ++ink_pixels;
            // Adds one for each ink pixel at or right of the advance. For Font12CN that means
            // columns 11 to 15 of 16, which must stay blank for letters.
            past_advance += x >= c.ascii_width;
          }
      EXPECT_GT(ink_pixels, 0) << "entry " << i + 1;
      if (c.kinds[i] != 'C') {
        EXPECT_EQ(past_advance, 0) << "entry " << i + 1;
      }
    }
  }
}

TEST(CnFonts, MatrixBytesPastTheGlyphAreZero) {
  // A Font12CN glyph is 16 pixels wide, so 2 bytes a row over 21 rows use 42 bytes of the shared
  // matrix.
  const size_t used = 2 * 21;
  for (const CH_CN& e : Font12CN_Table)
    for (size_t b = used; b < sizeof e.matrix; ++b) ASSERT_EQ(e.matrix[b], 0) << "byte " << b;
}

// Font24CN holds one character twice, at entries 3 and 24, with the same bitmap; no other repeats.
TEST(CnFonts, Font24CNDoublesEntry3AtEntry24Only) {
  // Entries are counted from 1 in the test's name, so entries 3 and 24 are indexes 2 and 23.
  const CH_CN& first = Font24CN_Table[2];
  const CH_CN& second = Font24CN_Table[23];
  EXPECT_EQ(std::memcmp(first.index, second.index, 2), 0);
  EXPECT_EQ(std::memcmp(first.matrix, second.matrix, sizeof first.matrix), 0);
  // The set drops duplicates, and lead bytes below 0x80 skip the ASCII letters. Of 27 entries, 4
  // are letters and one of the 23 characters repeats, which leaves 22.
  std::set<std::string> codes;
  for (const CH_CN& e : Font24CN_Table)
    if (e.index[0] >= 0x80) codes.insert(std::string(reinterpret_cast<const char*>(e.index), 2));
  EXPECT_EQ(codes.size(), 22u);
  std::set<std::string> small;
  for (const CH_CN& e : Font12CN_Table)
    if (e.index[0] >= 0x80) small.insert(std::string(reinterpret_cast<const char*>(e.index), 2));
  // Nine entries less four letters leave five, so the small font has no repeated character.
  EXPECT_EQ(small.size(), 5u);
}

}  // namespace
