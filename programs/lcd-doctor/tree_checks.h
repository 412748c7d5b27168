// Checks of a Raspberry Pi's file tree: its devices, kernel settings, wiringPi and processes, and
// the touch controller through the kernel's I2C interface. ROOT is "/" on the Pi itself, or the
// top of a copy of one (a fake tree in the tests, a mounted SD card).
#pragma once

#include "identity.h"
#include "report.h"

#include <string>

namespace doctor {

Checks check_tree(const std::string &root, const Identity &who);

}  // namespace doctor
