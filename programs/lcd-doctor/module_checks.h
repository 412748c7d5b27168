// Checks of the module through the board library's own calls, as the programs make them: on the
// simulated module these see its faults (no SPI, no I2C, no GPIO access, a silent controller).
#pragma once

#include "report.h"

namespace doctor {

Checks check_module();

}  // namespace doctor
