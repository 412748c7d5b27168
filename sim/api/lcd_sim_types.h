// What the parts of the simulated module pass between them and show to tests: the recorder's events,
// the faults that can be injected, the display controller's state, touch points and the geometry of
// the controller memory and the panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lcd_sim {

enum class EventKind {
  Setup,         // wiringPiSetupGpio; result -1 when it failed
  PinMode,       // pin, value = mode
  PullUpDn,      // pin, value = pull
  DigitalWrite,  // pin, value = level
  DigitalRead,   // pin, result = level
  PwmWrite,      // pin, value = level
  Delay,         // value = milliseconds
  SpiSetup,      // pin = channel, value = clock asked for
  Spi,           // pin = channel, dc = data/command level, bytes = sent, result
  I2cSetup,      // pin = address, result = handle
  I2cWrite,      // pin = address, bytes = written, result (-1 = not acknowledged)
  I2cRead,       // pin = address, value = count asked, bytes = received, result
  IsrRegister,   // pin, value = edge mode
  Edge,          // pin, value = level after the edge (0 = falling)
  Error,         // text says what the program did wrong or what the transport refused
};

// One call on the board or one thing the module did, as the recorder keeps it. The recorder sets
// the time; each kind has a constructor that names its fields.
struct Event {
  EventKind kind = EventKind::Error;
  uint64_t time_us = 0;  // simulated time since the board was set up
  int pin = -1;
  int value = 0;
  int result = 0;
  bool dc = false;
  std::vector<uint8_t> bytes;
  std::string text;

  static Event setup(int result) { return make(EventKind::Setup, -1, 0, result); }
  static Event pin_mode(int pin, int mode) { return make(EventKind::PinMode, pin, mode, 0); }
  static Event pull_up_dn(int pin, int pud) { return make(EventKind::PullUpDn, pin, pud, 0); }
  static Event digital_write(int pin, int level) { return make(EventKind::DigitalWrite, pin, level, 0); }
  static Event digital_read(int pin, int level) { return make(EventKind::DigitalRead, pin, 0, level); }
  static Event pwm_write(int pin, int level) { return make(EventKind::PwmWrite, pin, level, 0); }
  static Event delay(int ms) { return make(EventKind::Delay, -1, ms, 0); }
  static Event isr_register(int pin, int mode, int result) { return make(EventKind::IsrRegister, pin, mode, result); }
  static Event falling_edge(int pin) { return make(EventKind::Edge, pin, 0, 0); }
  static Event spi_setup(int channel, int hz, int result) { return make(EventKind::SpiSetup, channel, hz, result); }
  static Event spi(int channel, bool dc, std::vector<uint8_t> sent, int result) {
    Event e = make(EventKind::Spi, channel, static_cast<int>(sent.size()), result);
    e.dc = dc;
    e.bytes = std::move(sent);
    return e;
  }
  static Event i2c_setup(int address, int handle) { return make(EventKind::I2cSetup, address, 0, handle); }
  static Event i2c_write(int address, std::vector<uint8_t> written, int result) {
    Event e = make(EventKind::I2cWrite, address, static_cast<int>(written.size()), result);
    e.bytes = std::move(written);
    return e;
  }
  static Event i2c_read(int address, int asked, std::vector<uint8_t> received, int result) {
    Event e = make(EventKind::I2cRead, address, asked, result);
    e.bytes = std::move(received);
    return e;
  }
  static Event error(int pin, std::string text) {
    Event e = make(EventKind::Error, pin, 0, -1);
    e.text = std::move(text);
    return e;
  }

 private:
  static Event make(EventKind kind, int pin, int value, int result) {
    Event e;
    e.kind = kind;
    e.pin = pin;
    e.value = value;
    e.result = result;
    return e;
  }
};

struct Faults {
  bool setup_fails = false;   // wiringPiSetupGpio returns -1
  int i2c_nack_at = 0;        // the n-th I2C transfer from now (1 = next) is not acknowledged
  bool i2c_nack_all = false;  // no I2C transfer is acknowledged
  int i2c_short_at = 0;       // the n-th I2C transfer from now, if a read, returns half the bytes
  int irq_storm = 0;          // extra falling edges after each report
  bool lost_release = false;  // lifting the last finger raises no report and no edge
  // The board as wiringPi 3.x finds it when something is missing. Each ends the process with
  // status 1 and the library's message on standard error, or, where the library allows it and
  // WIRINGPI_CODES is set, makes the set-up call return -1.
  bool no_gpio = false;       // neither /dev/mem nor /dev/gpiomem may be opened
  bool gpiomem_only = false;  // /dev/gpiomem only (not root): no hardware PWM
  bool no_spi = false;        // no /dev/spidev0.N (SPI not enabled)
  bool no_i2c = false;        // no /dev/i2c-1 (I2C not enabled)
};

// The JD9853's memory and the part of it the panel shows.
constexpr int kMemoryColumns = 320;
constexpr int kMemoryRows = 480;
constexpr int kPanelFirstColumn = 34;
constexpr int kPanelColumns = 172;
constexpr int kPanelRows = 320;

struct DisplayState {
  bool in_reset = true;
  bool sleeping = true;
  bool display_on = false;
  bool inverted = false;
  uint8_t pixel_format = 0;
  uint8_t address_mode = 0;
};

// Identification the touch controller answers at register 0x08.
constexpr std::array<uint8_t, 3> kTouchId = {'1', '0', '6'};

struct TouchPoint {
  uint16_t x = 0;
  uint16_t y = 0;
};

}  // namespace lcd_sim
