// The touch controller on its own: wiringPi, its reset and interrupt pins and its I2C address, and
// nothing of the display (SPI, its pins, the backlight), which the kernel's panel driver owns.
#pragma once

#include "multitouch.h"

#include <optional>
#include <string>
#include <vector>

namespace touchd {

// Sets up the pins and the I2C device, resets the controller, checks that it answers, and has
// every falling edge of its interrupt line write to the eventfd `wake_fd`. Returns an empty string,
// or one line saying what is wrong and what to do.
std::string start_touch_controller(int wake_fd);

// Reads the current report through the driver; an empty result is "no finger", none a failed read,
// which says nothing about the fingers.
std::optional<std::vector<RawPoint>> read_touch_report();

}  // namespace touchd
