// The Pi's side of the header: wiringPi's set-up state and the BCM pins with their mode, pull, output
// latch and PWM level. It knows nothing of what is wired to the pins (wiring.h does).
#pragma once

#include "recorder.h"

#include <array>
#include <optional>
#include <string>

namespace lcd_sim {

class Board {
 public:
  explicit Board(Recorder& recorder) : recorder_(recorder) { power_on(); }

  // Every pin an input with its power-on pull; wiringPi not set up.
  void power_on();

  // The wiringPi calls, recorded, with wiringPi's results. A pin call returns false when it did
  // nothing (a pin the header does not have), so the caller knows no line changed.
  int setup(const Faults& faults);
  // wiringPiGlobalMemoryAccess: /dev/mem is root's, so with no GPIO access or /dev/gpiomem alone
  // nothing of it may be mapped.
  int global_memory_access(const Faults& faults) const;
  bool pin_mode(int pin, int mode);
  bool pull_up_dn(int pin, int pud);
  bool digital_write(int pin, int value);
  std::optional<int> digital_read(int pin);
  bool pwm_write(int pin, int value);
  // An error event when `call` comes before a successful wiringPiSetupGpio.
  void check_set_up(const char* call);
  // wiringPi's wiringPiFailure: the message on standard error and exit status 1, or, when the
  // failure is not fatal and WIRINGPI_CODES was set at set-up, -1 with errno set to `error`.
  int failure(bool fatal, const std::string& message, int error);

  // The level on a header pin: the latch of an output, the PWM of a PWM output (on while above
  // 0), the pull of an input.
  int level(int pin) const;
  // How much of the time a pin drives its line high, 0 to 1024: the PWM level of a PWM output, all
  // or nothing for another driven pin, nothing for an input.
  int drive(int pin) const;

 private:
  struct Pin {
    int mode = 0;
    int pull = 0;
    int latch = 0;
    int pwm = 0;
  };
  Pin* header_pin(const char* call, int pin);  // null (and an error) off the header

  Recorder& recorder_;
  std::array<Pin, 64> pins_{};
  bool set_up_called_ = false;
  bool set_up_ok_ = false;
  bool return_codes_ = false;  // WIRINGPI_CODES was set at set-up
  bool gpiomem_only_ = false;  // no hardware PWM: the library ends the program at PWM calls
  std::array<unsigned int, 64> registers_{};  // what _wiringPiGpio points at once mapped
};

}  // namespace lcd_sim
