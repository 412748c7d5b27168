// A reference model of the six text operations, written from their description alone and drawing
// into the canvas model, to compare the library against cell by cell and message by message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonts.h"
#include "paint_model.h"

namespace text_model {

struct Time {
  int hour;
  int minute;
  int second;
};

void draw_char(paint_model::Model &canvas, int x, int y, unsigned char code, const sFONT &font, uint16_t ink,
               uint16_t background);
void draw_string_en(paint_model::Model &canvas, int x, int y, const std::string &text, const sFONT &font, uint16_t background,
                    uint16_t ink);
void draw_string_cn(paint_model::Model &canvas, int x, int y, const std::string &text, const cFONT &font, uint16_t background,
                    uint16_t ink);
void draw_num(paint_model::Model &canvas, int x, int y, int32_t number, const sFONT &font, uint16_t background, uint16_t ink);
void draw_float(paint_model::Model &canvas, int x, int y, double number, int decimals, const sFONT &font, uint16_t background,
                uint16_t ink);
void draw_time(paint_model::Model &canvas, int x, int y, Time time, const sFONT &font, uint16_t background, uint16_t ink);

}  // namespace text_model
