#include "axs5106l.h"

#include "DEV_Config.h"
#include "message_emit.h"

#include <wiringPi.h>

#include <atomic>

namespace {

constexpr uint8_t kReportRegister = 0x01;
constexpr uint8_t kIdRegister = 0x08;
constexpr uint32_t kIdBytes = 3;
constexpr uint16_t kMaxPoints = 2;
constexpr uint32_t kResetLowMs = 100;
constexpr uint32_t kResetRecoveryMs = 200;

// Shared by wiringPi's interrupt thread (which stores true) and the main thread (which takes it).
// It starts true so that the first read after set-up happens even if no edge has come yet.
std::atomic<bool> axs5106l_read_flag{true};
// Main thread only: true once the interrupt callback is registered.
bool axs5106l_int_enable = false;
// Main thread only: the last report read failed and was given one more try without an edge.
bool axs5106l_retrying = false;
// Main thread only: the last identification read went through.
bool axs5106l_answered = false;

bool axs5106l_read(uint8_t reg_addr, uint8_t *data, uint32_t length) {
  return DEV_I2C_Read_nByte(reg_addr, data, length) == 0;
}

}  // namespace

void axs5106l_touch_rst(void) {
  DEV_Digital_Write(PIN_TOUCH_RESET, 0);
  DEV_Delay_ms(kResetLowMs);
  DEV_Digital_Write(PIN_TOUCH_RESET, 1);
  DEV_Delay_ms(kResetRecoveryMs);
}

void axs5106l_init(void) {
  axs5106l_touch_rst();
  uint8_t id[kIdBytes + 1] = {};
  // A failed or short read prints an empty identification, not part of one.
  axs5106l_answered = axs5106l_read(kIdRegister, id, kIdBytes);
  if (!axs5106l_answered) id[0] = 0;
  id[kIdBytes] = 0;
  lcd_message::sayf(LCD_MESSAGE_INFO, "Debug : axs5106l id: %s\r", reinterpret_cast<const char *>(id));
  wiringPiISR(PIN_TOUCH_INT, INT_EDGE_FALLING, ft6336_touch_int_cb);
  axs5106l_int_enable = true;
}

bool axs5106l_identified(void) { return axs5106l_answered; }

bool axs5106l_decode_report(const uint8_t report[AXS5106L_REPORT_BYTES], touch_data_t *touch_data) {
  uint16_t points = report[1] & 0x0F;
  if (points == 0) return false;
  if (points > kMaxPoints) points = kMaxPoints;
  touch_data->touch_num = points;
  for (uint16_t i = 0; i < points; ++i) {
    const uint8_t *p = report + 2 + 6 * i;
    touch_data->coords[i].x = static_cast<uint16_t>(((p[0] & 0x0F) << 8) | p[1]);
    touch_data->coords[i].y = static_cast<uint16_t>(((p[2] & 0x0F) << 8) | p[3]);
  }
  return true;
}

bool get_touch_data(touch_data_t *touch_data) {
  if (axs5106l_int_enable && !axs5106l_read_flag.exchange(false)) return false;
  uint8_t data[AXS5106L_REPORT_BYTES] = {};
  // A report cut short holds the point count but not every point: nothing of it is decoded.
  if (!axs5106l_read(kReportRegister, data, AXS5106L_REPORT_BYTES)) return false;
  return axs5106l_decode_report(data, touch_data);
}

axs5106l_status_t axs5106l_read_touch(touch_data_t *touch_data) {
  if (axs5106l_int_enable && !axs5106l_read_flag.exchange(false)) return AXS5106L_NO_REPORT;
  uint8_t data[AXS5106L_REPORT_BYTES] = {};
  if (!axs5106l_read(kReportRegister, data, AXS5106L_REPORT_BYTES)) {
    // The report is still pending: read once more on the next call. Only once, so that a controller
    // that stopped answering is not asked on every call for ever; its next edge asks again.
    if (!axs5106l_retrying) axs5106l_read_flag.store(true);
    axs5106l_retrying = true;
    return AXS5106L_READ_FAILED;
  }
  axs5106l_retrying = false;
  if (!axs5106l_decode_report(data, touch_data)) touch_data->touch_num = 0;
  return AXS5106L_READ_OK;
}

void ft6336_touch_int_cb(void) { axs5106l_read_flag.store(true); }
