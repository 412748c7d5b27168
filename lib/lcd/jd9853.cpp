#include "jd9853.h"

#include "DEV_Config.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// MIPI DCS commands the driver uses; the controller-specific registers stay as hex values.
constexpr uint8_t kExitSleepMode = 0x11;
constexpr uint8_t kEnterInvertMode = 0x21;
constexpr uint8_t kSetDisplayOn = 0x29;
constexpr uint8_t kSetColumnAddress = 0x2A;  // CASET
constexpr uint8_t kSetPageAddress = 0x2B;    // RASET
constexpr uint8_t kWriteMemoryStart = 0x2C;  // RAMWR
constexpr uint8_t kSetTearOn = 0x35;         // TEON
constexpr uint8_t kSetAddressMode = 0x36;    // MADCTL
constexpr uint8_t kSetPixelFormat = 0x3A;    // COLMOD

constexpr size_t kMaxParams = 32;

struct InitStep {
  uint8_t cmd;
  uint8_t count;
  std::array<uint8_t, kMaxParams> params;
  uint16_t wait_ms;  // after the step
};

constexpr InitStep kInitSequence[] = {
    {kExitSleepMode, 0, {}, 120},
    {0xDF, 2, {0x98, 0x53}, 0},  // controller specific
    {0xDF, 2, {0x98, 0x53}, 0},  // controller specific, the same again
    {0xB2, 1, {0x23}, 0},        // controller specific
    {kSetAddressMode, 1, {0x00}, 0},
    {0xB7, 4, {0x00, 0x47, 0x00, 0x6F}, 0},                          // controller specific
    {0xBB, 6, {0x1C, 0x1A, 0x55, 0x73, 0x63, 0xF0}, 0},              // controller specific
    {0xC0, 2, {0x44, 0xA4}, 0},                                      // controller specific
    {0xC1, 1, {0x16}, 0},                                            // controller specific
    {0xC3, 8, {0x7D, 0x07, 0x14, 0x06, 0xCF, 0x71, 0x72, 0x77}, 0},  // controller specific
    {0xC4, 12, {0x00, 0x00, 0xA0, 0x79, 0x0B, 0x0A, 0x16, 0x79, 0x0B, 0x0A, 0x16, 0x82}, 0},  // controller specific
    {0xC8, 32, {0x3F, 0x32, 0x29, 0x29, 0x27, 0x2B, 0x27, 0x28, 0x28, 0x26, 0x25, 0x17, 0x12, 0x0D, 0x04, 0x00,
                0x3F, 0x32, 0x29, 0x29, 0x27, 0x2B, 0x27, 0x28, 0x28, 0x26, 0x25, 0x17, 0x12, 0x0D, 0x04, 0x00},
     0},                                               // controller specific: gamma, 16 bytes twice
    {0xD0, 5, {0x04, 0x06, 0x6B, 0x0F, 0x00}, 0},      // controller specific
    {0xD7, 2, {0x00, 0x30}, 0},                        // controller specific
    {0xE6, 1, {0x14}, 0},                              // controller specific
    {0xDE, 1, {0x01}, 0},                              // controller specific
    {0xB7, 5, {0x03, 0x13, 0xEF, 0x35, 0x35}, 0},      // controller specific
    {0xC1, 3, {0x14, 0x15, 0xC0}, 0},                  // controller specific
    {0xC2, 2, {0x06, 0x3A}, 0},                        // controller specific
    {0xC4, 2, {0x72, 0x12}, 0},                        // controller specific
    {0xBE, 1, {0x00}, 0},                              // controller specific
    {0xDE, 1, {0x02}, 0},                              // controller specific
    {0xE5, 3, {0x00, 0x02, 0x00}, 0},                  // controller specific
    {0xE5, 3, {0x01, 0x02, 0x00}, 0},                  // controller specific
    {0xDE, 1, {0x00}, 0},                              // controller specific
    {kSetTearOn, 1, {0x00}, 0},                        // mode 0
    {kSetPixelFormat, 1, {0x05}, 0},                   // 16 bits per pixel
    {kSetColumnAddress, 4, {0x00, 0x22, 0x00, 0xCD}, 0},  // columns 34 to 205
    {kSetPageAddress, 4, {0x00, 0x00, 0x01, 0x3F}, 0},    // rows 0 to 319
    {0xDE, 1, {0x02}, 0},                              // controller specific
    {0xE5, 3, {0x00, 0x02, 0x00}, 0},                  // controller specific
    {0xDE, 1, {0x00}, 0},                              // controller specific
    {kSetDisplayOn, 0, {}, 0},
    {kEnterInvertMode, 0, {}, 10},
};

constexpr size_t parameter_bytes() {
  size_t total = 0;
  for (const InitStep &step : kInitSequence) total += step.count;
  return total;
}
static_assert(std::size(kInitSequence) == 34, "the initialisation sequence has 34 commands");
static_assert(parameter_bytes() == 116, "the initialisation sequence has 116 parameter bytes");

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
  for (const InitStep &step : kInitSequence) {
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
