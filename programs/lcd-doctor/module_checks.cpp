/*
 * Opens GPIO, SPI and I2C in turn through the board library and wiringPi, adding one result for
 * each, and then asks the touch controller for its identification. That last step needs both the
 * pins, to release the reset line, and the I2C descriptor, so it is skipped when either is
 * missing. The results are returned in the order they are to be printed.
 */
#include "module_checks.h"

#include "DEV_Config.h"
#include "axs5106l.h"

#include <wiringPiI2C.h>
#include <wiringPiSPI.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace doctor {

namespace {

constexpr uint8_t kTouchIdRegister = 0x08;
constexpr uint8_t kTouchIdBytes = 3;

// Call it directly after the call that failed, as a later library call may overwrite errno.
std::string errno_text() { return std::strerror(errno); }

}  // namespace

Checks check_module() {
  // Failures come back as -1 instead of ending the process, so that every check gets its line.
  Checks checks;
  char reason[160];
  const int probe = DEV_ModuleProbe(reason, sizeof reason);
  // Any other probe failure still leaves the pins open, so the GPIO line fails but the touch
  // controller can be asked all the same.
  const bool gpio = probe != DEV_PROBE_NO_GPIO;
  checks.push_back(probe == DEV_PROBE_OK  ? Check{"GPIO", Outcome::ok, "the module's pins and the backlight's PWM are open"}
                   : gpio ? Check{"GPIO", Outcome::fail, std::string("the module's pins are open, but ") + reason}
                          : Check{"GPIO", Outcome::fail, reason});
  checks.push_back(wiringPiSPISetup(DEV_SPI_CHANNEL, DEV_SPI_CLOCK_HZ) >= 0
                       ? Check{"SPI", Outcome::ok, "/dev/spidev0.0"}
                       : Check{"SPI", Outcome::fail, "cannot open /dev/spidev0.0 (" + errno_text() +
                                                         "): enable SPI (sudo raspi-config, Interface Options, SPI) "
                                                         "and reboot"});
  const int touch = wiringPiI2CSetup(DEV_TOUCH_I2C_ADDRESS);
  checks.push_back(touch >= 0 ? Check{"I2C", Outcome::ok, "/dev/i2c-1"}
                              : Check{"I2C", Outcome::fail, "cannot open /dev/i2c-1 (" + errno_text() +
                                                                "): enable I2C (sudo raspi-config, Interface "
                                                                "Options, I2C) and reboot"});
  if (touch < 0 || !gpio) {
    checks.push_back({"touch 0x63", Outcome::skip, "needs GPIO and I2C (above)"});
    return checks;
  }
  // The controller answers only out of reset.
  DEV_GPIO_Mode(PIN_TOUCH_RESET, 1);
  axs5106l_touch_rst();
  uint8_t id[kTouchIdBytes] = {};
  // Writing the register number selects where the read starts; a transfer of fewer bytes than
  // asked counts as no answer.
  if (wiringPiI2CRawWrite(touch, &kTouchIdRegister, 1) != 1 ||
      wiringPiI2CRawRead(touch, id, kTouchIdBytes) != kTouchIdBytes) {
    checks.push_back({"touch 0x63", Outcome::fail,
                      "no answer at 0x63: check the wiring (SDA GPIO 2, SCL GPIO 3, reset GPIO 17, 3.3 V, ground)"});
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "AXS5106L answers, identification %02X %02X %02X", id[0], id[1], id[2]);
    checks.push_back({"touch 0x63", Outcome::ok, text});
  }
  return checks;
}

}  // namespace doctor
