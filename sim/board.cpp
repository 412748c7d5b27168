#include "board.h"

#include <wiringPi.h>

#include <algorithm>
#include <string>

namespace lcd_sim {
namespace {

// BCM GPIO 0 to 8 come out of power-on with their pull-up on, the others with the pull-down.
constexpr int kLastPulledUpPin = 8;
// wiringPi's default PWM range.
constexpr int kFullDrive = 1024;

}  // namespace

void Board::power_on() {
  for (size_t pin = 0; pin < pins_.size(); ++pin) {
    pins_[pin] = Pin{INPUT, static_cast<int>(pin) <= kLastPulledUpPin ? PUD_UP : PUD_DOWN, 0, 0};
  }
  set_up_called_ = set_up_ok_ = false;
}

int Board::setup(bool fails) {
  set_up_called_ = true;
  set_up_ok_ = !fails;
  const int result = set_up_ok_ ? 0 : -1;
  recorder_.record(Event::setup(result));
  return result;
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
  if (pin >= 0 && pin < static_cast<int>(pins_.size())) return &pins_[static_cast<size_t>(pin)];
  recorder_.error(pin, std::string(call) + " on a pin the header does not have");
  return nullptr;
}

bool Board::pin_mode(int pin, int mode) {
  Pin* p = header_pin("pinMode", pin);
  if (!p) return false;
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
  recorder_.record(Event::pwm_write(pin, value));
  p->pwm = value;
  return true;
}

int Board::level(int pin) const {
  const Pin& p = pins_[static_cast<size_t>(pin)];
  if (p.mode == OUTPUT) return p.latch;
  if (p.mode == PWM_OUTPUT) return p.pwm > 0;
  return p.pull == PUD_UP;
}

int Board::drive(int pin) const {
  const Pin& p = pins_[static_cast<size_t>(pin)];
  if (p.mode == PWM_OUTPUT) return std::clamp(p.pwm, 0, kFullDrive);
  return level(pin) != 0 && p.mode != INPUT ? kFullDrive : 0;
}

}  // namespace lcd_sim
