/*
 * Simulates wiringPi's GPIO calls on an array of pins. A pin call first goes through header_pin(),
 * which records calls made before a successful set-up and turns away pins off the header; the call
 * is then recorded and the pin's state changed. setup() stores the flags that decide how later
 * calls fail, so power_on() has to clear them together with the register pointer. level() and
 * drive() derive the line's state from the stored pin and record nothing.
 */
#include "board.h"

#include "exit_policy.h"

#include <wiringPi.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

// Defined outside the namespace because it is wiringPi's own global name. Null means that the GPIO
// registers are not mapped, which header_pin() checks.
volatile unsigned int *_wiringPiGpio = nullptr;

namespace lcd_sim {
namespace {

// wiringPi 3.14's texts, as its source prints them.
constexpr const char* kNoGpioAccess =
    "wiringPiSetup: Unable to open /dev/mem or /dev/gpiomem: Permission denied.\n"
    "  Aborting your program because if it can not access the GPIO\n"
    "  hardware then it most certianly won't work\n"
    "  Try running with sudo?\n";
constexpr const char* kGpiomemOnly = ": Unable to do this when using /dev/gpiomem. Try sudo?\n";

// BCM GPIO 0 to 8 come out of power-on with their pull-up on, the others with the pull-down.
constexpr int kLastPulledUpPin = 8;
// wiringPi's default PWM range.
constexpr int kFullDrive = 1024;

}  // namespace

// Also run by the constructor. The register pointer is global to the process, so it must be
// cleared here or a pointer from an earlier set-up would pass for GPIO access.
void Board::power_on() {
  for (size_t pin = 0; pin < pins_.size(); ++pin) {
    pins_[pin] = Pin{INPUT, static_cast<int>(pin) <= kLastPulledUpPin ? PUD_UP : PUD_DOWN, 0, 0};
  }
  set_up_called_ = set_up_ok_ = return_codes_ = gpiomem_only_ = false;
  _wiringPiGpio = nullptr;
}

int Board::setup(const Faults& faults) {
  set_up_called_ = true;
  // Read once here, so changing the variable after set-up does not alter how failure() behaves.
  return_codes_ = std::getenv("WIRINGPI_CODES") != nullptr;
  gpiomem_only_ = faults.gpiomem_only;
  set_up_ok_ = !faults.setup_fails && !faults.no_gpio;
  // Release 3.x returns 0 from wiringPiSetupGpio whatever its set-up did; without GPIO access
  // it ends the process, or with WIRINGPI_CODES leaves the registers unmapped.
  const int result = faults.setup_fails ? -1 : 0;
  recorder_.record(Event::setup(faults.no_gpio ? -1 : result));
  // failure() comes back only when return codes are on; the result is then 0 although the event
  // says -1, and _wiringPiGpio stays null.
  if (faults.no_gpio) {
    failure(false, kNoGpioAccess, EACCES);
    return 0;
  }
  if (set_up_ok_) _wiringPiGpio = registers_.data();
  return result;
}

int Board::global_memory_access(const Faults& faults) const {
  constexpr int kNone = 0;
  constexpr int kGpioAndPwm = 2;
  return faults.no_gpio || faults.gpiomem_only ? kNone : kGpioAndPwm;
}

// The recorder gets the first line of the message only, while exit_library_failure() gets all of
// it. A fatal failure does not return, even with WIRINGPI_CODES set.
int Board::failure(bool fatal, const std::string& message, int error) {
  recorder_.error(-1, message.substr(0, message.find('\n')));
  if (!fatal && return_codes_) {
    errno = error;
    return -1;
  }
  // The trace is put in place whole: it is what shows how the program got here.
  recorder_.close_trace();
  exit_library_failure(message);
}

void Board::check_set_up(const char* call) {
  if (!set_up_called_) {
    recorder_.error(-1, std::string(call) + " before wiringPiSetupGpio");
  } else if (!set_up_ok_) {
    recorder_.error(-1, std::string(call) + " after wiringPiSetupGpio failed");
  }
}

Board::Pin* Board::header_pin(const char* call, int pin) {
  check_set_up(call);
  // Without WIRINGPI_CODES a failed set-up gets past this test: check_set_up() has recorded the
  // error and the pin call still takes effect.
  if (set_up_called_ && !_wiringPiGpio && return_codes_) {
    // The real library writes through its null register map here.
    recorder_.error(pin, std::string(call) + " without GPIO access: the real library crashes here");
    std::raise(SIGSEGV);
  }
  // The array's size sets the limit: 63 is the last pin accepted, and 64 or -1 gives an error
  // event and null.
  if (pin >= 0 && pin < static_cast<int>(pins_.size())) return &pins_[static_cast<size_t>(pin)];
  recorder_.error(pin, std::string(call) + " on a pin the header does not have");
  return nullptr;
}

bool Board::pin_mode(int pin, int mode) {
  Pin* p = header_pin("pinMode", pin);
  if (!p) return false;
  // Tested before anything is recorded, so a refused PWM mode leaves an error event but no PinMode
  // event.
  if (mode == PWM_OUTPUT && gpiomem_only_) failure(true, std::string("pinMode PWM") + kGpiomemOnly, EPERM);
  recorder_.record(Event::pin_mode(pin, mode));
  p->mode = mode;
  return true;
}

bool Board::pull_up_dn(int pin, int pud) {
  Pin* p = header_pin("pullUpDnControl", pin);
  if (!p) return false;
  recorder_.record(Event::pull_up_dn(pin, pud));
  p->pull = pud;
  return true;
}

bool Board::digital_write(int pin, int value) {
  Pin* p = header_pin("digitalWrite", pin);
  if (!p) return false;
  recorder_.record(Event::digital_write(pin, value));
  if (p->mode != OUTPUT) recorder_.error(pin, "digitalWrite on a pin that is not an output");
  // The latch is set even when the pin is not an output, so level() shows it once the pin becomes
  // one. Any nonzero value counts as 1, while the event keeps the value as given.
  p->latch = value != 0;
  return true;
}

std::optional<int> Board::digital_read(int pin) {
  if (!header_pin("digitalRead", pin)) return std::nullopt;
  const int result = level(pin);
  recorder_.record(Event::digital_read(pin, result));
  return result;
}

bool Board::pwm_write(int pin, int value) {
  Pin* p = header_pin("pwmWrite", pin);
  if (!p) return false;
  if (gpiomem_only_) failure(true, std::string("pwmWrite") + kGpiomemOnly, EPERM);
  recorder_.record(Event::pwm_write(pin, value));
  p->pwm = value;
  return true;
}

// The pin is used as an index unchecked, here and in drive(), so callers must pass 0 to 63.
int Board::level(int pin) const {
  const Pin& p = pins_[static_cast<size_t>(pin)];
  if (p.mode == OUTPUT) return p.latch;
  if (p.mode == PWM_OUTPUT) return p.pwm > 0;
  return p.pull == PUD_UP;
}

int Board::drive(int pin) const {
  const Pin& p = pins_[static_cast<size_t>(pin)];
  // A level of 512 is half drive; 2000 is cut to 1024 and -5 to 0.
  if (p.mode == PWM_OUTPUT) return std::clamp(p.pwm, 0, kFullDrive);
  // The mode test matters for an input with its pull-up on: level() gives 1 there, but the pin
  // drives nothing.
  return level(pin) != 0 && p.mode != INPUT ? kFullDrive : 0;
}

}  // namespace lcd_sim
