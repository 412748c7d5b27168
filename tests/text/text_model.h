// A reference model of the canvas pixel gateway and the six text operations, written from their
// description alone, to compare the library against cell by cell and message by message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonts.h"

namespace text_model {

// The model's canvas: buffer size, rotation, mirroring, layout, cells and everything printed.
struct Canvas {
  int width_memory = 0;
  int height_memory = 0;
  int rotate = 0;
  int mirror = 0;
  int depth = 16;
  std::vector<uint16_t> cells;
  std::string printed;

  int width() const { return rotate == 90 || rotate == 270 ? height_memory : width_memory; }
  int height() const { return rotate == 90 || rotate == 270 ? width_memory : height_memory; }
  void set_pixel(int x, int y, uint16_t colour);
};

struct Time {
  int hour;
  int minute;
  int second;
};

void draw_char(Canvas &canvas, int x, int y, unsigned char code, const sFONT &font, uint16_t ink,
               uint16_t background);
void draw_string_en(Canvas &canvas, int x, int y, const std::string &text, const sFONT &font, uint16_t background,
                    uint16_t ink);
void draw_string_cn(Canvas &canvas, int x, int y, const std::string &text, const cFONT &font, uint16_t background,
                    uint16_t ink);
void draw_num(Canvas &canvas, int x, int y, int32_t number, const sFONT &font, uint16_t background, uint16_t ink);
void draw_float(Canvas &canvas, int x, int y, double number, int decimals, const sFONT &font, uint16_t background,
                uint16_t ink);
void draw_time(Canvas &canvas, int x, int y, Time time, const sFONT &font, uint16_t background, uint16_t ink);

}  // namespace text_model
