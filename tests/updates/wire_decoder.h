// A second reading of the display's SPI stream, written from the controller's command set and not
// from the simulator's model: CASET and RASET set the address window, RAMWR starts a memory write
// whose pixel bytes (high byte first, possibly split across transfers) walk the window row by row
// and wrap at its end, any other command ends it. The panel is columns 34 to 205, rows 0 to 319.
#pragma once

#include "lcd_sim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wire {

constexpr int kColumns = 320, kRows = 480, kFirstPanelColumn = 34, kPanelColumns = 172, kPanelRows = 320;

class Decoder {
 public:
  // Feeds every SPI transfer of `events`, oldest first.
  void feed(const std::vector<lcd_sim::Event>& events) {
    for (const lcd_sim::Event& e : events) {
      if (e.kind != lcd_sim::EventKind::Spi) continue;
      for (uint8_t byte : e.bytes) e.dc ? data(byte) : command(byte);
    }
  }
  // Panel pixel (x, y) as RGB565; -1 while nothing was written there.
  int panel(int x, int y) const { return memory_[static_cast<size_t>(y) * kColumns + kFirstPanelColumn + x]; }

 private:
  void command(uint8_t byte) {
    command_ = byte;
    params_.clear();
    high_ = -1;
    if (command_ == 0x2C) {
      column_ = window_[0];
      row_ = window_[2];
    }
  }
  void data(uint8_t byte) {
    if (command_ == 0x2A || command_ == 0x2B) {
      params_.push_back(byte);
      if (params_.size() == 4) {
        const size_t at = command_ == 0x2A ? 0 : 2;
        window_[at] = (params_[0] << 8) | params_[1];
        window_[at + 1] = (params_[2] << 8) | params_[3];
      }
    } else if (command_ == 0x2C) {
      if (high_ < 0) {
        high_ = byte;
        return;
      }
      if (column_ < kColumns && row_ < kRows) memory_[static_cast<size_t>(row_) * kColumns + column_] = (high_ << 8) | byte;
      high_ = -1;
      if (++column_ > window_[1]) {
        column_ = window_[0];
        if (++row_ > window_[3]) row_ = window_[2];
      }
    }
  }

  std::vector<int> memory_ = std::vector<int>(static_cast<size_t>(kColumns) * kRows, -1);
  std::array<int, 4> window_{0, kColumns - 1, 0, kRows - 1};  // first column, last column, first row, last row
  std::vector<uint8_t> params_;
  int command_ = -1, high_ = -1, column_ = 0, row_ = 0;
};

}  // namespace wire
