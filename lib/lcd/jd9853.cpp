#include "jd9853.h"

#include "DEV_Config.h"
#include "jd9853_init_table.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

// MIPI DCS commands the driver uses beyond the initialisation sequence.
constexpr uint8_t kSetColumnAddress = 0x2A;  // CASET
constexpr uint8_t kSetPageAddress = 0x2B;    // RASET
constexpr uint8_t kWriteMemoryStart = 0x2C;  // RAMWR

constexpr uint32_t kResetPulseMs = 100;
constexpr uint32_t kAfterResetMs = 120;
constexpr uint16_t kClearColumns = 320;
constexpr uint16_t kClearRows = 480;
// The kernel's spidev refuses longer transfers unless its buffer size is raised.
constexpr size_t kMaxTransferBytes = 4096;

void jd9853_write_cmd(uint8_t cmd) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 0);
  DEV_SPI_WriteByte(cmd);
}

void jd9853_write_byte(uint8_t data) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 1);
  DEV_SPI_WriteByte(data);
}

void jd9853_write_bytes(const uint8_t *data, uint32_t lenght) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 1);
  DEV_SPI_Write_nByte(data, lenght);
}

void jd9853_rst() {
  DEV_Digital_Write(PIN_DISPLAY_RESET, 1);
  DEV_Delay_ms(kResetPulseMs);
  DEV_Digital_Write(PIN_DISPLAY_RESET, 0);
  DEV_Delay_ms(kResetPulseMs);
  DEV_Digital_Write(PIN_DISPLAY_RESET, 1);
  DEV_Delay_ms(kResetPulseMs);
}

void write_range(uint8_t cmd, uint16_t start, uint16_t end) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start & 0xFF),
                            static_cast<uint8_t>(end >> 8), static_cast<uint8_t>(end & 0xFF)};
  jd9853_write_cmd(cmd);
  jd9853_write_bytes(bytes, sizeof bytes);
}

}  // namespace

void jd9853_init(void) {
  jd9853_rst();
  DEV_Delay_ms(kAfterResetMs);
  size_t steps = 0;
  const jd9853_init_step_t *sequence = jd9853_init_sequence(&steps);
  for (const jd9853_init_step_t &step : std::span(sequence, steps)) {
    jd9853_write_cmd(step.cmd);
    for (size_t i = 0; i < step.count; ++i) jd9853_write_byte(step.params[i]);
    if (step.wait_ms != 0) DEV_Delay_ms(step.wait_ms);
  }
}

void jd9853_set_windows(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end) {
  write_range(kSetColumnAddress, static_cast<uint16_t>(x_start + JD9853_COLUMN_OFFSET),
              static_cast<uint16_t>(x_end + JD9853_COLUMN_OFFSET));
  write_range(kSetPageAddress, y_start, y_end);
  jd9853_write_cmd(kWriteMemoryStart);
}

void jd9853_draw_rectangle(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, uint16_t color) {
  const uint16_t color_lenght = static_cast<uint16_t>((x_end - x_start + 1) * (y_end - y_start + 1));
  jd9853_set_windows(x_start, y_start, x_end, y_end);
  for (uint16_t i = 0; i < color_lenght; ++i) {
    jd9853_write_byte(static_cast<uint8_t>(color >> 8));
    jd9853_write_byte(static_cast<uint8_t>(color & 0xFF));
  }
}

void jd9853_clear(uint16_t color) {
  uint8_t buf[kClearColumns * 2];
  for (size_t i = 0; i < kClearColumns; ++i) {
    buf[2 * i] = static_cast<uint8_t>(color >> 8);
    buf[2 * i + 1] = static_cast<uint8_t>(color & 0xFF);
  }
  jd9853_set_windows(0, 0, kClearColumns - 1, kClearRows - 1);
  for (uint16_t row = 0; row < kClearRows; ++row) jd9853_write_bytes(buf, sizeof buf);
}

uint16_t swap_uint16(uint16_t val) { return static_cast<uint16_t>((val << 8) | (val >> 8)); }

void jd9853_flush(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, const uint16_t *color) {
  if (x_end < x_start || y_end < y_start || color == nullptr) return;
  const size_t pixels = size_t{x_end - x_start + 1u} * size_t{y_end - y_start + 1u};
  jd9853_set_windows(x_start, y_start, x_end, y_end);
  uint8_t block[kMaxTransferBytes];
  for (size_t done = 0; done < pixels;) {
    const size_t count = std::min(pixels - done, kMaxTransferBytes / 2);
    for (size_t i = 0; i < count; ++i) {
      // A canvas cell holds the colour with its bytes exchanged; undo that to send high byte first.
      const uint16_t pixel = swap_uint16(color[done + i]);
      block[2 * i] = static_cast<uint8_t>(pixel >> 8);
      block[2 * i + 1] = static_cast<uint8_t>(pixel & 0xFF);
    }
    jd9853_write_bytes(block, static_cast<uint32_t>(count * 2));
    done += count;
  }
}
