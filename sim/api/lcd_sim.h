// C++ API of the simulated LCD module, for tests: power-cycle the module, read the bus recorder,
// look at the panel and the controller memory, drive the touch controller and inject faults.
// The program under test never sees this header; it talks to the module through wiringPi only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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

struct Event {
  EventKind kind = EventKind::Error;
  uint64_t time_us = 0;  // simulated time since the board was set up
  int pin = -1;
  int value = 0;
  int result = 0;
  bool dc = false;
  std::vector<uint8_t> bytes;
  std::string text;
};

// Pin writes, PWM and SPI or I2C transfers: what a logic analyser on the header would see.
bool is_bus_traffic(const Event& event);

// Every event since the last reset() or clear_events(), oldest first.
std::vector<Event> events();
void clear_events();

struct Faults {
  bool setup_fails = false;   // wiringPiSetupGpio returns -1
  int i2c_nack_at = 0;        // the n-th I2C transfer from now (1 = next) is not acknowledged
  bool i2c_nack_all = false;  // no I2C transfer is acknowledged
  int i2c_short_at = 0;       // the n-th I2C transfer from now, if a read, returns half the bytes
  int irq_storm = 0;          // extra falling edges after each report
  bool lost_release = false;  // lifting the last finger raises no report and no edge
};
void set_faults(const Faults& faults);

// Powers the module off and on: pins, buses, both controllers, interrupt threads and the recorder
// start afresh on the virtual clock at 0, with no touch script, no faults and no output files.
// The recorder keeps events (a standalone run only traces them).
void reset();

// What a person sees at panel column x, row y (RGB565): dark while the controller is in reset,
// asleep or off; the inverse of the memory while inversion is off (this IPS panel wants it on).
uint16_t panel_pixel(int x, int y);
// The controller's memory, as written.
uint16_t memory_pixel(int column, int row);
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
DisplayState display_state();
// The parameter bytes last written to a command, as the controller kept them.
std::vector<uint8_t> display_register(uint8_t command);

// Identification the touch controller answers at register 0x08.
constexpr std::array<uint8_t, 3> kTouchId = {'1', '0', '6'};

struct TouchPoint {
  uint16_t x = 0;
  uint16_t y = 0;
};
// The touch controller takes a new report with these points (none = lifted) and pulls its interrupt
// line low; returns once the program's interrupt callback, if any, has run.
void touch(const std::vector<TouchPoint>& points);
// Falling edges on the interrupt line with no new report; with wait, returns after the callbacks ran.
void pulse_touch_interrupt(int edges, bool wait);

}  // namespace lcd_sim
