/*
 * Connects the display and touch models to the simulated buses and pins. Bus traffic enters
 * through two small ports, which add the current time and, for the display, the data/command
 * level. Pin changes reach the models through update_lines(). Touch reports go through
 * take_touch_report(), which records their falling edges and returns a count that
 * raise_touch_edges() can deliver.
 */
#include "wiring.h"

namespace lcd_sim {
namespace {

// BCM numbers.
constexpr int kTouchIntPin = 4;
constexpr int kTouchResetPin = 17;
constexpr int kBacklightPin = 18;
constexpr int kDisplayDcPin = 25;
constexpr int kDisplayResetPin = 27;
constexpr int kDisplayChipSelect = 0;

}  // namespace

ModuleWiring::ModuleWiring(Board& board, SpiBus& spi, I2cBus& i2c, Interrupts& interrupts, Recorder& recorder,
                           const Clock& clock, const Faults& faults)
    : board_(board), interrupts_(interrupts), recorder_(recorder), clock_(clock), faults_(faults) {
  // The ports and the lambda refer back to this object, so it must stay where it is; the class
  // cannot be copied.
  spi.attach(kDisplayChipSelect, &display_port_);
  spi.record_line_with_transfers([this] { return board_.level(kDisplayDcPin) != 0; });
  i2c.attach(kTouchAddress, &touch_port_);
}

void ModuleWiring::power_on() {
  display_.power_on();
  touch_.power_on();
  // Comes last, so the present pin levels replace the state power_on() left.
  update_lines();
}

void ModuleWiring::update_lines() {
  const uint64_t now = clock_.now_us();
  display_.set_reset_line(board_.level(kDisplayResetPin) != 0, now);
  touch_.set_reset_line(board_.level(kTouchResetPin) != 0, now);
  display_.set_backlight(board_.drive(kBacklightPin) > 0);
}

int ModuleWiring::backlight_level() const { return board_.drive(kBacklightPin); }

int ModuleWiring::take_touch_report(const Report& report) {
  const bool lift = (report[1] & 0x0F) == 0;
  // The lost lift never reaches the model, which keeps the report it had, and no edge is recorded.
  if (lift && faults_.lost_release) return 0;
  if (!touch_.new_report(report, clock_.now_us())) return 0;
  // An irq_storm of 4 turns one report into 5 edges.
  const int edges = 1 + faults_.irq_storm;
  record_touch_edges(edges);
  return edges;
}

void ModuleWiring::record_touch_edges(int edges) {
  for (int i = 0; i < edges; ++i) recorder_.record(Event::falling_edge(kTouchIntPin));
}

void ModuleWiring::raise_touch_edges(int edges, bool wait) {
  if (edges > 0 && interrupts_.wants(kTouchIntPin, true)) interrupts_.raise(kTouchIntPin, edges, wait);
}

void ModuleWiring::DisplayPort::transfer(const uint8_t* bytes, size_t count, std::vector<std::string>* errors) {
  const bool dc = wiring_.board_.level(kDisplayDcPin) != 0;
  wiring_.display_.transfer(dc, bytes, count, wiring_.clock_.now_us(), errors);
}

int ModuleWiring::TouchPort::write(const uint8_t* bytes, size_t count) {
  return wiring_.touch_.write(bytes, count, wiring_.clock_.now_us());
}

int ModuleWiring::TouchPort::read(uint8_t* out, size_t count) {
  return wiring_.touch_.read(out, count, wiring_.clock_.now_us());
}

}  // namespace lcd_sim
