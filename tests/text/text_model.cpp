/*
 * Works out the cells and messages that each text operation should produce, writing both into the
 * canvas model. Numbers and floats become strings and share one pen loop, which places cells
 * through draw_char; the clock calls draw_char at eight fixed offsets. Two-byte text has its own
 * lookup and goes straight to paint_cell, without range test or line wrap. Positions are held as
 * int and cut to 16 bits as the pen advances and when a pixel is written.
 */
#include "text_model.h"

#include "text_support.h"

#include <cmath>

namespace text_model {

namespace {

// Special only as a background, where clear bits leave the canvas as it is; as ink it is painted.
constexpr uint16_t kSeeThrough = 0xFFFF;

int wrap16(int value) { return value & 0xFFFF; }

void put(paint_model::Model &canvas, int x, int y, uint16_t colour) {
  canvas.set_pixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
}

void report(paint_model::Model &canvas, const char *operation) {
  canvas.printed += "Debug : ";
  canvas.printed += operation;
  canvas.printed += " Input exceeds the normal display range\r\n";
}

// Glyphs are rows of whole bytes, leftmost pixel in the top bit.
bool bit_of(const unsigned char *rows, int width, int row, int column) {
  const int bytes_per_row = (width + 7) / 8;
  // A 17-pixel row takes 3 bytes. Column 9 is in byte 1, and shifting by 1 brings its bit 0x40 to
  // the top.
  return ((rows[row * bytes_per_row + column / 8] << (column % 8)) & 0x80) != 0;
}

void paint_cell(paint_model::Model &canvas, int x, int y, const unsigned char *rows, int width, int height, uint16_t ink,
                uint16_t background) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Null rows mean a code without a glyph: no bit counts as set, so the whole cell gets the
      // background.
      if (rows != nullptr && bit_of(rows, width, row, column)) {
        put(canvas, x + column, y + row, ink);
      } else if (background != kSeeThrough) {
        put(canvas, x + column, y + row, background);
      }
    }
  }
}

// Printable ASCII, and the box at 127 in the two large fonts.
int glyph_count(const sFONT &font) { return &font == &Font48 || &font == &Font50 ? 96 : 95; }

}  // namespace

void draw_char(paint_model::Model &canvas, int x, int y, unsigned char code, const sFONT &font, uint16_t ink,
               uint16_t background) {
  if (x > canvas.width || y > canvas.height) {
    report(canvas, "Paint_DrawChar");
    return;
  }
  const int index = code - 32;
  const unsigned char *rows = nullptr;
  if (index >= 0 && index < glyph_count(font)) {
    // A 17 by 24 glyph takes 72 bytes, so 'A', index 33, starts at byte 2376.
    rows = font.table + index * font.Height * ((font.Width + 7) / 8);
  }
  paint_cell(canvas, x, y, rows, font.Width, font.Height, ink, background);
}

void draw_string_en(paint_model::Model &canvas, int x, int y, const std::string &text, const sFONT &font, uint16_t background,
                    uint16_t ink) {
  if (x > canvas.width || y > canvas.height) {
    report(canvas, "Paint_DrawString_EN");
    return;
  }
  int pen_x = x;
  int pen_y = y;
  for (const char byte : text) {
    // A cell ending exactly on the right edge stays. This test precedes the bottom one because the
    // new line may itself not fit.
    if (pen_x + font.Width > canvas.width) {
      pen_x = x;
      pen_y = wrap16(pen_y + font.Height);
    }
    // If not even the first line fits, this resets the pen for each character and they all land on
    // the start.
    if (pen_y + font.Height > canvas.height) {
      pen_x = x;
      pen_y = y;
    }
    draw_char(canvas, pen_x, pen_y, static_cast<unsigned char>(byte), font, ink, background);
    pen_x = wrap16(pen_x + font.Width);
  }
}

void draw_string_cn(paint_model::Model &canvas, int x, int y, const std::string &text, const cFONT &font, uint16_t background,
                    uint16_t ink) {
  int pen_x = x;
  size_t at = 0;
  while (at < text.size()) {
    const auto first = static_cast<unsigned char>(text[at]);
    const bool wide = first >= 0x80;
    if (wide && at + 1 == text.size()) {
      return;
    }
    const auto second = wide ? static_cast<unsigned char>(text[at + 1]) : 0;
    // The first matching entry wins, and an ASCII code is matched on its first byte alone.
    for (int i = 0; i < font.size; ++i) {
      const CH_CN &entry = font.table[i];
      if (entry.index[0] == first && (!wide || entry.index[1] == second)) {
        paint_cell(canvas, pen_x, y, reinterpret_cast<const unsigned char *>(entry.matrix), font.Width, font.Height,
                   ink, background);
        break;
      }
    }
    // The pen advances for codes the font lacks too, leaving a gap.
    pen_x = wrap16(pen_x + (wide ? font.Width : font.ASCII_Width));
    at += wide ? 2 : 1;
  }
}

void draw_num(paint_model::Model &canvas, int x, int y, int32_t number, const sFONT &font, uint16_t background, uint16_t ink) {
  if (x > canvas.width || y > canvas.height) {
    report(canvas, "Paint_DisNum");
    return;
  }
  draw_string_en(canvas, x, y, std::to_string(number), font, background, ink);
}

void draw_float(paint_model::Model &canvas, int x, int y, double number, int decimals, const sFONT &font, uint16_t background,
                uint16_t ink) {
  std::string text = text_test::printf_fixed(number, decimals + 1);
  // The cut comes before the last digit is dropped, so a long finite number keeps 253 characters.
  if (text.size() > 254) {
    text.resize(254);
  }
  // Infinity and NaN have no extra decimal to drop.
  if (std::isfinite(number)) {
    text.pop_back();
  }
  draw_string_en(canvas, x, y, text, font, background, ink);
}

void draw_time(paint_model::Model &canvas, int x, int y, Time time, const sFONT &font, uint16_t background, uint16_t ink) {
  const int d = font.Width;
  const auto tens = [](int field) { return static_cast<unsigned char>('0' + field % 100 / 10); };
  const auto ones = [](int field) { return static_cast<unsigned char>('0' + field % 10); };
  const struct {
    int offset;
    unsigned char character;
  } order[8] = {
      {0, tens(time.hour)},          {d, ones(time.hour)},
      {d + d / 4 + d / 2, ':'},      {2 * d + d / 2, tens(time.minute)},
      {3 * d + d / 2, ones(time.minute)}, {4 * d + d / 2 - d / 4, ':'},
      {5 * d, tens(time.second)},    {6 * d, ones(time.second)},
  };
  // Order matters: at width 17 the first colon covers columns 29 to 45 and the minutes, starting
  // at 42, paint over its end.
  for (const auto &cell : order) {
    draw_char(canvas, wrap16(x + cell.offset), y, cell.character, font, ink, background);
  }
}

}  // namespace text_model
