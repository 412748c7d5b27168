// C++ API of the simulated LCD module, for tests: power-cycle the module, read the bus recorder,
// look at the panel and the controller memory, drive the touch controller and inject faults.
// The program under test never sees this header; it talks to the module through wiringPi only.
#pragma once

#include "lcd_sim_types.h"

#include <cstdint>
#include <vector>

namespace lcd_sim {

// Pin writes, PWM and SPI or I2C transfers: what a logic analyser on the header would see.
bool is_bus_traffic(const Event& event);

// Every event since the last reset() or clear_events(), oldest first.
std::vector<Event> events();
void clear_events();

// Replaces the faults in force; transfer counts ("the n-th") start again from here.
void set_faults(const Faults& faults);

// spidev's bufsiz from now on (reset() makes it 4096, the kernel's default): a longer transfer is
// refused with -1 and nothing sent, as the kernel does (0: every transfer).
void set_spidev_bufsiz(int bytes);

// With a Pi model, every SPI and I2C transfer takes its modelled time on the virtual clock (as
// LCD_SIM_TIMING does for a run); BusTiming::None: transfers take no time (reset() chooses that).
enum class BusTiming { None, Pi4, Pi3 };
void set_bus_timing(BusTiming timing);
// The program's time on the virtual clock, in microseconds since the board was set up.
uint64_t program_time_us();

// Powers the module off and on: pins, buses, both controllers, interrupt threads and the recorder
// start afresh on the virtual clock at 0, with no touch script, no faults and no output files.
// The recorder keeps events (a standalone run only traces them).
void reset();

// What a person sees at panel column x, row y (RGB565): dark while the controller is in reset,
// asleep or off; the inverse of the memory while inversion is off (this IPS panel wants it on).
uint16_t panel_pixel(int x, int y);
// The controller's memory, as written.
uint16_t memory_pixel(int column, int row);

DisplayState display_state();
// The parameter bytes last written to a command, as the controller kept them.
std::vector<uint8_t> display_register(uint8_t command);

// The touch controller takes a new report with these points (none = lifted) and pulls its interrupt
// line low; returns once the program's interrupt callback, if any, has run.
void touch(const std::vector<TouchPoint>& points);
// Falling edges on the interrupt line with no new report; with wait, returns after the callbacks ran.
void pulse_touch_interrupt(int edges, bool wait);

}  // namespace lcd_sim
