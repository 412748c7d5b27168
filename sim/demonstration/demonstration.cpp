// Linked into the demo only (through lcd_demonstration): marks the program as the demonstration the
// built-in touch script is made for, before main runs.
#include "config.h"

extern "C" const int lcd_sim_demonstration_linked = [] {
  lcd_sim::mark_demonstration();
  return 1;
}();
