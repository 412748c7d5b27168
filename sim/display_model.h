// JD9853 display controller model: decodes the data/command-framed SPI stream into controller
// state and memory, and renders the visible panel as a person would see it.
#pragma once

#include "lcd_sim_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lcd_sim {

class Jd9853Model {
 public:
  Jd9853Model() { power_on(); }

  // Memory black, controller held in reset (the Pi's reset pin starts as a pulled-down input).
  void power_on();
  // The reset line: low holds the controller in reset; the rising edge restores the register defaults.
  void set_reset_line(bool high, uint64_t now_us);
  void set_backlight(bool on);
  // One SPI transfer with the data/command line at `dc`. Bytes the controller cannot take are
  // described in `errors`.
  void transfer(bool dc, const uint8_t* bytes, size_t count, uint64_t now_us, std::vector<std::string>* errors);

  DisplayState state() const;
  std::vector<uint8_t> reg(uint8_t command) const { return registers_[command]; }
  uint16_t memory(int column, int row) const;
  const std::vector<uint16_t>& memory_cells() const { return memory_; }
  // The visible panel, row by row, as RGB565.
  void render(std::vector<uint16_t>* panel) const;
  uint16_t visible(int x, int y) const;
  // True once after anything a person could see has changed.
  bool take_changed();

 private:
  void reset_registers();
  void command(uint8_t cmd, uint64_t now_us, std::vector<std::string>* errors);
  void parameter(uint8_t byte, std::vector<std::string>* errors);
  void write_pixel(uint16_t color);

  std::vector<uint16_t> memory_;
  std::array<std::vector<uint8_t>, 256> registers_;
  bool reset_line_high_ = false;
  uint64_t reset_released_us_ = 0;
  bool backlight_ = false;
  bool sleeping_ = true;
  bool display_on_ = false;
  bool inverted_ = false;
  uint8_t pixel_format_ = 0;
  uint8_t address_mode_ = 0;
  int current_ = -1;  // command whose parameters are arriving, -1 before the first
  uint16_t column_start_ = 0, column_end_ = 0, row_start_ = 0, row_end_ = 0;
  uint16_t column_ = 0, row_ = 0;  // the address counter
  std::array<uint8_t, 3> pixel_bytes_{};
  size_t pixel_fill_ = 0;
  bool changed_ = true;
};

}  // namespace lcd_sim
