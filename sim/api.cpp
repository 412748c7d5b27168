// The test API of lcd_sim.h over the process's module.
#include "lcd_sim.h"

#include "module.h"

#include <stdexcept>

namespace lcd_sim {

void reset() { Module::instance().reset_for_tests(); }
std::vector<Event> events() { return Module::instance().events(); }
void clear_events() { Module::instance().clear_events(); }
void set_faults(const Faults& faults) { Module::instance().set_faults(faults); }
uint64_t now_us() { return Module::instance().now_us(); }
uint16_t panel_pixel(int x, int y) { return Module::instance().panel_pixel(x, y); }
uint16_t memory_pixel(int column, int row) { return Module::instance().memory_pixel(column, row); }
DisplayState display_state() { return Module::instance().display_state(); }
std::vector<uint8_t> display_register(uint8_t command) { return Module::instance().display_register(command); }
void touch(const std::vector<TouchPoint>& points) { Module::instance().touch(Axs5106lModel::encode(points)); }
void touch_raw(const std::array<uint8_t, 14>& report) { Module::instance().touch(report); }
void pulse_touch_interrupt(int edges, bool wait) { Module::instance().pulse_touch_interrupt(edges, wait); }

void load_script(const std::string& text) {
  std::string error;
  if (!Module::instance().load_script(text, &error)) throw std::invalid_argument("touch script: " + error);
}

}  // namespace lcd_sim
