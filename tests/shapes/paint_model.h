// A reference model of the canvas and the shape operations, written from their description
// alone: one pixel at a time, with the stated arithmetic widths, to compare the library against
// cell by cell and message by message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paint_model {

struct Model {
  // The canvas descriptor; `image` is the index of the selected buffer in `buffers`.
  int image = -1;
  uint16_t width = 0, height = 0, width_memory = 0, height_memory = 0, color = 0, rotate = 0, mirror = 0,
           width_byte = 0, height_byte = 0, depth = 0;
  std::vector<std::vector<uint16_t>> buffers;
  std::string printed;

  void new_image(int buffer, uint16_t w, uint16_t h, uint16_t rotate, uint16_t color, uint16_t depth);
  void select_image(int buffer);
  void set_rotate(uint16_t rotate);
  void set_mirroring(uint8_t mirror);
  void set_pixel(uint16_t x, uint16_t y, uint16_t color);
  void clear(uint16_t color);
  void clear_windows(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t color);
  void draw_image(const std::vector<unsigned char> &image, uint16_t x0, uint16_t y0, uint16_t w, uint16_t h);
  void draw_bitmap(const std::vector<unsigned char> &bytes);

  void draw_point(uint16_t x, uint16_t y, uint16_t color, uint32_t size, uint32_t style);
  void draw_line(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t color, uint32_t width, uint32_t style);
  void draw_rectangle(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t color, uint32_t width,
                      uint32_t fill);
  void draw_circle(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t color, uint32_t width, uint32_t fill);
};

}  // namespace paint_model
