// The test API of lcd_sim.h over the process's module.
#include "lcd_sim.h"

#include "module.h"

namespace lcd_sim {

// Faults, bus timing and the spidev limit live in the module and not with the caller, so what one
// test sets is still there for the next one unless this runs in between.
void reset() { Module::instance().reset_for_tests(); }
std::vector<Event> events() { return Module::instance().events(); }
void clear_events() { Module::instance().clear_events(); }
void set_faults(const Faults& faults) { Module::instance().set_faults(faults); }
void set_spidev_bufsiz(int bytes) { Module::instance().set_spidev_bufsiz(bytes); }
void set_bus_timing(BusTiming timing) {
  // PiModel has no value for "no timing", so None becomes an empty optional. The Pi models are
  // wrapped explicitly because std::nullopt and a bare PiModel have no common type for the
  // conditional.
  Module::instance().set_bus_timing(timing == BusTiming::None  ? std::nullopt
                                    : timing == BusTiming::Pi4 ? std::optional<PiModel>(PiModel::Pi4)
                                                               : std::optional<PiModel>(PiModel::Pi3));
}
uint64_t program_time_us() { return Module::instance().program_time_us(); }
uint16_t panel_pixel(int x, int y) { return Module::instance().panel_pixel(x, y); }
uint16_t memory_pixel(int column, int row) { return Module::instance().memory_pixel(column, row); }
DisplayState display_state() { return Module::instance().display_state(); }
std::vector<uint8_t> display_register(uint8_t command) { return Module::instance().display_register(command); }
// The points are turned into the controller's report bytes here, so the module deals in bytes
// only.
void touch(const std::vector<TouchPoint>& points) { Module::instance().touch(Axs5106lModel::encode(points)); }
void pulse_touch_interrupt(int edges, bool wait) { Module::instance().pulse_touch_interrupt(edges, wait); }

}  // namespace lcd_sim
