// One line per check: its outcome, what was found and, when it failed, what to do about it.
#pragma once

#include <string>
#include <vector>

namespace doctor {

enum class Outcome { ok, fail, skip };

struct Check {
  std::string name;    // "SPI", "I2C", ...
  Outcome outcome;
  std::string detail;  // what was found, and on failure what to do
};

using Checks = std::vector<Check>;

// Prints the checks, one line each, then a summary line; returns 0 when none failed, 1 otherwise.
int report(const Checks &checks);

}  // namespace doctor
