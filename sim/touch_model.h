// AXS5106L touch controller model at I2C address 0x63: a register pointer set by one-byte writes,
// the 14-byte touch report at 0x01 and the 3-byte identification at 0x08; silent while in reset.
#pragma once

#include "lcd_sim_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lcd_sim {

constexpr int kTouchAddress = 0x63;
constexpr size_t kReportBytes = 14;
using Report = std::array<uint8_t, kReportBytes>;

class Axs5106lModel {
 public:
  // Held in reset (the Pi's reset pin starts as a pulled-down input), no finger down.
  void power_on();
  void set_reset_line(bool high, uint64_t now_us);
  // True when the controller acknowledges its address: out of reset and booted.
  bool answering(uint64_t now_us) const;
  // I2C transfers; -1 when not acknowledged.
  int write(const uint8_t* bytes, size_t count, uint64_t now_us);
  int read(uint8_t* out, size_t count, uint64_t now_us);
  // Takes a new report; false when the controller cannot raise it (held in reset).
  bool new_report(const Report& report, uint64_t now_us);

  // The report for these points (at most two): byte 1 the count, point i from byte 2 + 6 i, each
  // coordinate's bits 11-8 in the low nibble. The high nibbles carry the event flag and the touch
  // id, as such controllers do, so a driver that forgets to mask them shows.
  static Report encode(const std::vector<TouchPoint>& points);

 private:
  bool reset_high_ = false;
  uint64_t released_us_ = 0;
  uint8_t pointer_ = 0;
  Report report_{};
};

}  // namespace lcd_sim
