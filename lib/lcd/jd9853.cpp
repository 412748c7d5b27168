/*
 * Resets and sets up the display, then fills it or sends it pixels through a window chosen
 * beforehand. Each function that uses the bus holds a BusLock from start to end, so a window and
 * the pixels meant for it are not split by another holder of the lock. The driver also keeps a
 * shared record of what the panel shows: fills and flushes update it after sending, while
 * jd9853_init discards it and jd9853_set_windows marks the picture as unknown.
 */
#include "jd9853.h"

#include "DEV_Config.h"
#include "jd9853_bus.h"
#include "jd9853_init_table.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

constexpr uint32_t kResetPulseMs = 100;
constexpr uint32_t kAfterResetMs = 120;
constexpr uint16_t kClearColumns = 320;
constexpr uint16_t kClearRows = 480;

using jd9853_internal::BusLock;
using jd9853_internal::Window;
using jd9853_internal::write_byte;
using jd9853_internal::write_cmd;
using jd9853_internal::write_bytes;

// Takes no lock itself; jd9853_init calls it with the bus already held. The three waits add up to
// 300 ms.
void jd9853_rst() {
  DEV_Digital_Write(PIN_DISPLAY_RESET, 1);
  DEV_Delay_ms(kResetPulseMs);
  DEV_Digital_Write(PIN_DISPLAY_RESET, 0);
  DEV_Delay_ms(kResetPulseMs);
  DEV_Digital_Write(PIN_DISPLAY_RESET, 1);
  DEV_Delay_ms(kResetPulseMs);
}

}  // namespace

void jd9853_init(void) {
  const BusLock lock;
  jd9853_internal::forget_panel();
  jd9853_rst();
  DEV_Delay_ms(kAfterResetMs);
  size_t steps = 0;
  const jd9853_init_step_t *sequence = jd9853_init_sequence(&steps);
  // Steps go out in table order, each command ahead of its parameters, and a step's wait ends
  // before the next command is sent.
  for (const jd9853_init_step_t &step : std::span(sequence, steps)) {
    write_cmd(step.cmd);
    for (size_t i = 0; i < step.count; ++i) write_byte(step.params[i]);
    if (step.wait_ms != 0) DEV_Delay_ms(step.wait_ms);
  }
}

void jd9853_set_windows(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end) {
  const BusLock lock;
  jd9853_internal::set_window({x_start, y_start, x_end, y_end});
  // The caller writes the pixels itself, past the driver.
  jd9853_internal::panel().picture_known = false;
}

void jd9853_draw_rectangle(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, uint16_t color) {
  const BusLock lock;
  const uint16_t color_lenght = static_cast<uint16_t>((x_end - x_start + 1) * (y_end - y_start + 1));
  const Window window{x_start, y_start, x_end, y_end};
  jd9853_internal::set_window(window);
  for (uint16_t i = 0; i < color_lenght; ++i) {
    write_byte(static_cast<uint8_t>(color >> 8));
    write_byte(static_cast<uint8_t>(color & 0xFF));
  }
  jd9853_internal::panel_written(window, color_lenght, nullptr, swap_uint16(color));
}

void jd9853_clear(uint16_t color) {
  const BusLock lock;
  // One row of 640 bytes, high byte first, is built once and sent 480 times.
  uint8_t buf[kClearColumns * 2];
  for (size_t i = 0; i < kClearColumns; ++i) {
    buf[2 * i] = static_cast<uint8_t>(color >> 8);
    buf[2 * i + 1] = static_cast<uint8_t>(color & 0xFF);
  }
  jd9853_internal::set_window({0, 0, kClearColumns - 1, kClearRows - 1});
  for (uint16_t row = 0; row < kClearRows; ++row) write_bytes(buf, sizeof buf);
  // Every pixel sent is the same, so the panel shows it wherever the address counter went.
  jd9853_internal::panel_filled(swap_uint16(color));
}

// Exchanges the two bytes, so 0xF800 becomes 0x00F8; applying it twice gives the value back.
uint16_t swap_uint16(uint16_t val) { return static_cast<uint16_t>((val << 8) | (val >> 8)); }

// The end coordinates are inclusive: x from 0 to 319 is 320 columns. Reversed corners or null
// pixels return before the bus is locked.
void jd9853_flush(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, const uint16_t *color) {
  if (x_end < x_start || y_end < y_start || color == nullptr) return;
  const BusLock lock;
  const Window window{x_start, y_start, x_end, y_end};
  const size_t pixels = size_t{x_end - x_start + 1u} * size_t{y_end - y_start + 1u};
  jd9853_internal::set_window(window);
  const size_t sent = jd9853_internal::write_cells(color, pixels, pixels, 1) / 2;
  // Passes the cells that went out, not the number asked for, so a transfer cut short is not
  // recorded as a whole window.
  jd9853_internal::panel_written(window, sent, color, 0);
  // A refused transfer may have been one of the window's too: the controller's ranges are in doubt.
  if (sent != pixels) jd9853_internal::panel().columns_known = jd9853_internal::panel().rows_known = false;
}
