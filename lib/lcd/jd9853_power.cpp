// Display on and off, sleep in and out. The controller keeps its memory through all four and goes
// on taking pixel writes while asleep, so what the driver knows of the panel's picture stays true.
#include "DEV_Config.h"
#include "jd9853.h"
#include "jd9853_bus.h"
#include "jd9853_init_table.h"

namespace {

// A controller out of sleep takes its next sleep-in no sooner than this, and its supply and
// oscillator settle within it.
constexpr uint32_t kSleepOutMs = 120;

void send(uint8_t command) {
  const jd9853_internal::BusLock lock;
  jd9853_internal::write_cmd(command);
}

}  // namespace

void jd9853_display_off(void) { send(JD9853_DCS_SET_DISPLAY_OFF); }

void jd9853_display_on(void) { send(JD9853_DCS_SET_DISPLAY_ON); }

void jd9853_sleep_in(void) { send(JD9853_DCS_ENTER_SLEEP_MODE); }

void jd9853_sleep_out(void) {
  send(JD9853_DCS_EXIT_SLEEP_MODE);
  DEV_Delay_ms(kSleepOutMs);
}
