// Touch scripts: fingers going down, moving and lifting over time, turned into the stream of
// reports the touch controller raises (one per report period while a finger is down, one on lift).
//
// Script format, one event per line, '#' starts a comment:
//   <time> <finger> down <x> <y>    finger 0 or 1 touches at (x, y), touch coordinates
//   <time> <finger> move <x> <y>    it slides in a straight line to reach (x, y) at <time>
//   <time> <finger> up              it lifts
//   period <ms>                     report interval while a finger is down (default 10)
// <time> is milliseconds since the board was set up, or +<ms> after the previous line's time.
#pragma once

#include "lcd_sim_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lcd_sim {

struct ScheduledReport {
  uint64_t time_us = 0;
  std::vector<TouchPoint> points;  // empty: every finger lifted
};

// False, with `error` naming the line, when the text is not a valid script.
bool parse_script(const std::string& text, std::vector<ScheduledReport>* reports, std::string* error);

// The demonstration played when no script is given: a smiley, the face and one eye drawn by the
// first finger, the smile and the other eye by the second finger at the same time.
std::vector<ScheduledReport> builtin_script();

}  // namespace lcd_sim
