#include "touch_controller.h"

#include "DEV_Config.h"
#include "axs5106l.h"

#include <sys/eventfd.h>
#include <wiringPi.h>
#include <wiringPiI2C.h>

#include <atomic>
#include <cstdint>

namespace touchd {
namespace {

constexpr uint8_t kIdRegister = 0x08;
constexpr uint8_t kIdBytes = 3;

// Written once before the interrupt is registered, read on wiringPi's interrupt thread.
std::atomic<int> wake{-1};

void on_falling_edge() {
  // Edges that come faster than the reports are read add up in the eventfd's counter: one wake-up.
  eventfd_write(wake.load(), 1);
}

}  // namespace

std::string start_touch_controller(int wake_fd) {
  // Failures come back as return values instead of wiringPi ending the process with its own text.
  // The touch controller needs the pins only, not the backlight's PWM.
  char reason[160];
  if (DEV_ModuleProbe(reason, sizeof reason) == DEV_PROBE_NO_GPIO) return reason;
  DEV_GPIO_Mode(PIN_TOUCH_INT, 0);
  DEV_GPIO_Mode(PIN_TOUCH_RESET, 1);
  const int handle = wiringPiI2CSetup(DEV_TOUCH_I2C_ADDRESS);
  if (handle < 0) {
    return "cannot open the I2C bus: turn I2C on (dtparam=i2c_arm=on in /boot/firmware/config.txt, then reboot) "
           "and run as root or as a user in the i2c group";
  }
  fd = static_cast<uint32_t>(handle);
  axs5106l_touch_rst();
  uint8_t reg = kIdRegister;
  uint8_t id[kIdBytes] = {};
  if (wiringPiI2CRawWrite(handle, &reg, 1) != 1 || wiringPiI2CRawRead(handle, id, kIdBytes) != kIdBytes) {
    return "the touch controller does not answer at I2C address 0x63: check the module's seating and the wiring "
           "(SDA GPIO 2, SCL GPIO 3, reset GPIO 17, interrupt GPIO 4)";
  }
  wake.store(wake_fd);
  if (wiringPiISR(PIN_TOUCH_INT, INT_EDGE_FALLING, on_falling_edge) < 0) {
    return "cannot watch the touch interrupt on GPIO 4: is another program using it?";
  }
  return {};
}

std::optional<std::vector<RawPoint>> read_touch_report() {
  touch_data_t data{};
  if (axs5106l_read_touch(&data) != AXS5106L_READ_OK) return std::nullopt;
  std::vector<RawPoint> points;
  for (uint16_t i = 0; i < data.touch_num && i < 2; ++i) points.push_back({data.coords[i].x, data.coords[i].y});
  return points;
}

}  // namespace touchd
