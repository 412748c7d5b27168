// Text and number drawing: ASCII glyphs, wrapping strings, GB2312 strings, integers, fixed-point
// numbers and clock times, all painted pixel by pixel through Paint_SetPixel.
//
// Inputs the glyph tables cannot serve are handled so that nothing is read out of bounds:
// - A null font, font table, string or time draws nothing and prints nothing.
// - A code without a glyph (below 32, above 126, or above 127 in Font48 and Font50, the two fonts
//   that carry the code-127 box) draws a blank cell: background only, or nothing when transparent.
//   A string still moves on by one cell.
// - A GB2312 text that ends right after a lead byte stops at the terminator; the incomplete
//   character draws nothing.
// - A two-byte font whose Width x Height glyph is larger than the entry's matrix reads the matrix
//   only; the rest of the cell counts as clear bits.
// - Negative integers are drawn with a leading minus sign, INT32_MIN included.
// - A fixed-point text longer than the 254 characters of the text buffer is cut there before its
//   last character is dropped; if the drawn copy cannot be allocated, nothing is drawn.
// - Infinities and NaN are drawn whole ("inf", "-inf", "nan", "-nan"): with no decimals,
//   dropping the last character would only maim the word.
// - Clock fields of 100 or more are drawn modulo 100.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GUI_Paint.h"
#include "GUI_Raster.h"
#include "fonts_large.h"
#include "message_emit.h"

namespace {

constexpr uint16_t kTransparent = 0xFFFF;
constexpr unsigned kFirstCode = 32;
constexpr unsigned kLastCode = 126;
constexpr unsigned kBoxCode = 127;
constexpr size_t kTextBufferSize = 255;
constexpr char kDigits[] = "0123456789";
constexpr char kColon = ':';

constexpr char kCharRangeMessage[] = "Debug : Paint_DrawChar Input exceeds the normal display range\r";
constexpr char kStringRangeMessage[] = "Debug : Paint_DrawString_EN Input exceeds the normal display range\r";
constexpr char kNumRangeMessage[] = "Debug : Paint_DisNum Input exceeds the normal display range\r";

// The widest glyph row of any font: the two-byte fonts' 32 columns.
constexpr unsigned kMaxGlyphWidth = 32;

constexpr uint16_t sum16(unsigned a, unsigned b) { return static_cast<uint16_t>(a + b); }

constexpr size_t row_bytes(unsigned width) { return (width + 7u) / 8u; }

bool outside_canvas(uint16_t x, uint16_t y) { return x > Paint.Width || y > Paint.Height; }

// Paints a width x height cell at (x, y) from a glyph of `glyph_bytes` bytes; bits beyond those
// bytes count as clear, so a zero-byte glyph is a blank cell.
void paint_glyph(const uint8_t *glyph, size_t glyph_bytes, unsigned width, unsigned height, uint16_t x, uint16_t y,
                 uint16_t ink, uint16_t background) {
  if (glyph_bytes == 0 && background == kTransparent) {
    return;
  }
  const size_t stride = row_bytes(width);
  const gui_raster::Raster canvas;
  // An opaque row that does not wrap past coordinate 65535 goes to the canvas in one copy: the
  // same cells as one Paint_SetPixel per pixel, left to right.
  const bool whole_rows = background != kTransparent && x + width <= gui_raster::kCoordinates &&
                          width <= kMaxGlyphWidth;
  std::array<unsigned char, 2 * kMaxGlyphWidth> colours;
  for (unsigned row = 0; row < height; ++row) {
    const auto set = [&](unsigned column) {
      const size_t at = row * stride + column / 8;
      return at < glyph_bytes && (glyph[at] & (0x80u >> (column % 8))) != 0;
    };
    if (whole_rows && y + row < gui_raster::kCoordinates) {
      for (unsigned column = 0; column < width; ++column) {
        const uint16_t colour = set(column) ? ink : background;
        colours[2 * column] = static_cast<unsigned char>(colour & 0xFF);
        colours[2 * column + 1] = static_cast<unsigned char>(colour >> 8);
      }
      canvas.copy_row(x, static_cast<uint16_t>(y + row), width, colours.data());
      continue;
    }
    for (unsigned column = 0; column < width; ++column) {
      if (set(column)) {
        Paint_SetPixel(sum16(x, column), sum16(y, row), ink);
      } else if (background != kTransparent) {
        Paint_SetPixel(sum16(x, column), sum16(y, row), background);
      }
    }
  }
}

unsigned last_code(const sFONT &font) {
  return font.table == Font48.table || font.table == Font50.table ? kBoxCode : kLastCode;
}

// The first entry whose code matches: both bytes of a two-byte character, the first byte alone
// of an ASCII one.
const CH_CN *find_entry(const cFONT &font, unsigned char first, unsigned char second, bool two_byte) {
  for (unsigned i = 0; i < font.size; ++i) {
    const CH_CN &entry = font.table[i];
    if (entry.index[0] == first && (!two_byte || entry.index[1] == second)) {
      return &entry;
    }
  }
  return nullptr;
}

// Decimal text of `number`, most significant digit first, with a minus sign when negative.
void format_integer(int32_t number, char (&text)[kTextBufferSize]) {
  char reversed[kTextBufferSize] = {};
  size_t length = 0;
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  do {
    reversed[length++] = kDigits[magnitude % 10];
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) {
    reversed[length++] = '-';
  }
  std::memset(text, 0, sizeof text);
  for (size_t i = 0; i < length; ++i) {
    text[i] = reversed[length - 1 - i];
  }
}

}  // namespace

void Paint_DrawChar(uint16_t Xpoint, uint16_t Ypoint, const char Acsii_Char, const sFONT *Font,
                    uint16_t Color_Foreground, uint16_t Color_Background) {
  if (Font == nullptr || Font->table == nullptr) {
    return;
  }
  if (outside_canvas(Xpoint, Ypoint)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kCharRangeMessage);
    return;
  }
  const unsigned code = static_cast<unsigned char>(Acsii_Char);
  const size_t glyph_bytes = Font->Height * row_bytes(Font->Width);
  const bool has_glyph = code >= kFirstCode && code <= last_code(*Font);
  const uint8_t *glyph = has_glyph ? Font->table + (code - kFirstCode) * glyph_bytes : nullptr;
  paint_glyph(glyph, has_glyph ? glyph_bytes : 0, Font->Width, Font->Height, Xpoint, Ypoint, Color_Foreground,
              Color_Background);
}

void Paint_DrawString_EN(uint16_t Xstart, uint16_t Ystart, const char *pString, const sFONT *Font,
                         uint16_t Color_Background, uint16_t Color_Foreground) {
  if (pString == nullptr || Font == nullptr || Font->table == nullptr) {
    return;
  }
  if (outside_canvas(Xstart, Ystart)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kStringRangeMessage);
    return;
  }
  // The tests are strict greater-than, so a cell ending exactly on the right or bottom edge stays.
  uint16_t x = Xstart;
  uint16_t y = Ystart;
  for (const char *p = pString; *p != '\0'; ++p) {
    if (x + Font->Width > Paint.Width) {
      x = Xstart;
      y = sum16(y, Font->Height);
    }
    if (y + Font->Height > Paint.Height) {
      x = Xstart;
      y = Ystart;
    }
    Paint_DrawChar(x, y, *p, Font, Color_Foreground, Color_Background);
    x = sum16(x, Font->Width);
  }
}

void Paint_DrawString_CN(uint16_t Xstart, uint16_t Ystart, const char *pString, const cFONT *font,
                         uint16_t Color_Background, uint16_t Color_Foreground) {
  if (pString == nullptr || font == nullptr || font->table == nullptr) {
    return;
  }
  const size_t glyph_bytes = std::min(font->Height * row_bytes(font->Width), sizeof font->table->matrix);
  uint16_t x = Xstart;
  const auto *p = reinterpret_cast<const unsigned char *>(pString);
  while (*p != 0) {
    const bool two_byte = *p >= 0x80;
    if (two_byte && p[1] == 0) {
      return;
    }
    const CH_CN *entry = find_entry(*font, p[0], two_byte ? p[1] : 0, two_byte);
    if (entry != nullptr) {
      paint_glyph(reinterpret_cast<const uint8_t *>(entry->matrix), glyph_bytes, font->Width, font->Height, x, Ystart,
                  Color_Foreground, Color_Background);
    }
    x = sum16(x, two_byte ? font->Width : font->ASCII_Width);
    p += two_byte ? 2 : 1;
  }
}

void Paint_DrawNum(uint16_t Xpoint, uint16_t Ypoint, int32_t Nummber, const sFONT *Font, uint16_t Color_Background,
                   uint16_t Color_Foreground) {
  if (Font == nullptr || Font->table == nullptr) {
    return;
  }
  if (outside_canvas(Xpoint, Ypoint)) {
    lcd_message::say(LCD_MESSAGE_WARNING, kNumRangeMessage);
    return;
  }
  char text[kTextBufferSize];
  format_integer(Nummber, text);
  Paint_DrawString_EN(Xpoint, Ypoint, text, Font, Color_Background, Color_Foreground);
}

// Formats one decimal more than asked for and drops it, so the last decimal shown is cut off, not
// rounded, except for a carry the extra decimal produced (2.996 shows 2.99, 2.9996 shows 3.00).
void Paint_DrawFloatNum(uint16_t Xpoint, uint16_t Ypoint, double Nummber, uint8_t Decimal_Point, const sFONT *Font,
                        uint16_t Color_Background, uint16_t Color_Foreground) {
  char formatted[kTextBufferSize];
  std::snprintf(formatted, sizeof formatted, "%.*lf", Decimal_Point + 1, Nummber);
  const size_t length = std::strlen(formatted);
  if (length == 0) {
    return;
  }
  auto *text = static_cast<char *>(std::malloc(length + 1));
  if (text == nullptr) {
    return;
  }
  // The extra decimal is dropped to cut rather than round; "inf" and "nan" have no decimal to drop.
  const size_t kept = std::isfinite(Nummber) ? length - 1 : length;
  std::memcpy(text, formatted, kept);
  text[kept] = '\0';
  Paint_DrawString_EN(Xpoint, Ypoint, text, Font, Color_Background, Color_Foreground);
  std::free(text);
}

// Eight cells at fixed offsets; each colon overlaps its neighbours, and with an opaque background
// the drawing order below decides which cell wins the shared columns.
void Paint_DrawTime(uint16_t Xstart, uint16_t Ystart, const PAINT_TIME *pTime, const sFONT *Font,
                    uint16_t Color_Background, uint16_t Color_Foreground) {
  if (pTime == nullptr || Font == nullptr) {
    return;
  }
  const unsigned dx = Font->Width;
  const auto tens = [](uint8_t field) { return kDigits[field / 10 % 10]; };
  const auto ones = [](uint8_t field) { return kDigits[field % 10]; };
  const struct {
    unsigned offset;
    char character;
  } cells[] = {
      {0, tens(pTime->Hour)},
      {dx, ones(pTime->Hour)},
      {dx + dx / 4 + dx / 2, kColon},
      {2 * dx + dx / 2, tens(pTime->Min)},
      {3 * dx + dx / 2, ones(pTime->Min)},
      {4 * dx + dx / 2 - dx / 4, kColon},
      {5 * dx, tens(pTime->Sec)},
      {6 * dx, ones(pTime->Sec)},
  };
  for (const auto &cell : cells) {
    Paint_DrawChar(sum16(Xstart, cell.offset), Ystart, cell.character, Font, Color_Foreground, Color_Background);
  }
}
