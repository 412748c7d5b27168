#include "module.h"

#include "window.h"

#include <wiringPi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lcd_sim {
namespace {

// How the module is wired to the header (BCM numbers).
constexpr int kTouchIntPin = 4;
constexpr int kTouchResetPin = 17;
constexpr int kBacklightPin = 18;
constexpr int kDisplayDcPin = 25;
constexpr int kDisplayResetPin = 27;
constexpr int kDisplayChannel = 0;
// BCM GPIO 0 to 8 come out of power-on with their pull-up on, the others with the pull-down.
constexpr int kLastPulledUpPin = 8;

// spidev's default buffer size (its bufsiz parameter): longer transfers fail with EMSGSIZE.
constexpr int kSpidevMaxTransfer = 4096;
// spidev handles as a Pi hands them out; the I2C handles count up from 3 like file descriptors.
constexpr int kSpiHandleBase = 10;

// After the script's last report the program gets this long to show it before the run ends.
constexpr uint64_t kSettleUs = 200000;
constexpr std::chrono::milliseconds kPngInterval{250};

std::string read_file(const std::string& path, bool* ok) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  *ok = static_cast<bool>(in);
  return text.str();
}

}  // namespace

Module& Module::instance() {
  // Never destroyed: interrupt threads may still be running while the process exits.
  static Module* module = new Module();
  return *module;
}

Module::Module() {
  std::lock_guard lock(mu_);
  configure(config_from_environment());
  std::atexit([] { Module::instance().finish_outputs(); });
}

void Module::configure(const Config& config) {
  config_ = config;
  clock_.restart(config.virtual_clock);
  recorder_.keep_events(config.keep_events);
  recorder_.clear();
  recorder_.close_trace();
  if (!config.trace_path.empty() && !recorder_.open_trace(config.trace_path)) {
    std::fprintf(stderr, "lcd-sim: LCD_SIM_TRACE: cannot write %s\n", config.trace_path.c_str());
    std::_Exit(2);
  }
  sinks_.clear();
  if (!config.png_path.empty()) sinks_.push_back(make_panel_png(config.png_path, kPngInterval));
  if (!config.debug_png_path.empty()) sinks_.push_back(make_debug_png(config.debug_png_path, kPngInterval));
  if (!config.frames_dir.empty()) sinks_.push_back(make_frame_sequence(config.frames_dir));
  if (config.window) {
    if (auto window = make_window(config.window_scale)) sinks_.push_back(std::move(window));
  }
  shown_.clear();
  script_.clear();
  next_report_ = 0;
  if (!config.script_path.empty()) {
    bool ok = false;
    const std::string text = read_file(config.script_path, &ok);
    std::string error = "cannot read the file";
    if (!ok || !parse_script(text, &script_, &error)) {
      std::fprintf(stderr, "lcd-sim: LCD_SIM_SCRIPT %s: %s\n", config.script_path.c_str(), error.c_str());
      std::_Exit(2);
    }
  } else if (config.play_builtin_script) {
    script_ = builtin_script();
  }
  power_on();
  if (!clock_.is_virtual() && !script_.empty()) start_hardware_thread();
}

void Module::power_on() {
  for (size_t pin = 0; pin < pins_.size(); ++pin) {
    pins_[pin] = Pin{INPUT, static_cast<int>(pin) <= kLastPulledUpPin ? PUD_UP : PUD_DOWN, 0, 0};
  }
  display_.power_on();
  touch_.power_on();
  bus_time_.reset();
  set_up_called_ = set_up_ok_ = false;
  spi_open_ = {};
  i2c_devices_.clear();
  next_handle_ = 3;
  i2c_transfers_ = 0;
  update_lines();
}

void Module::record(Event event) {
  event.time_us = clock_.now_us();
  recorder_.record(std::move(event));
}

void Module::error(int pin, std::string text) { record({EventKind::Error, 0, pin, 0, -1, false, {}, std::move(text)}); }

void Module::check_set_up(const char* call) {
  if (!set_up_called_) {
    error(-1, std::string(call) + " before wiringPiSetupGpio");
  } else if (!set_up_ok_) {
    error(-1, std::string(call) + " after wiringPiSetupGpio failed");
  }
}

Module::Pin* Module::header_pin(const char* call, int pin) {
  check_set_up(call);
  if (pin >= 0 && pin < static_cast<int>(pins_.size())) return &pins_[static_cast<size_t>(pin)];
  error(pin, std::string(call) + " on a pin the header does not have");
  return nullptr;
}

std::optional<int> Module::i2c_address(const char* call, int fd) {
  const auto device = i2c_devices_.find(fd);
  if (device != i2c_devices_.end()) return device->second;
  error(fd, std::string(call) + " on a handle that is not open");
  return std::nullopt;
}

bool Module::i2c_acknowledged(int address) {
  const uint64_t n = ++i2c_transfers_;
  const Faults& f = config_.faults;
  return address == kTouchAddress && !f.i2c_nack_all && f.i2c_nack_at != static_cast<int>(n);
}

int Module::level(int pin) const {
  const Pin& p = pins_[static_cast<size_t>(pin)];
  if (p.mode == OUTPUT) return p.latch;
  if (p.mode == PWM_OUTPUT) return p.pwm > 0;
  return p.pull == PUD_UP;
}

int Module::backlight_level() const {
  const Pin& p = pins_[kBacklightPin];
  if (p.mode == PWM_OUTPUT) return std::clamp(p.pwm, 0, 1024);
  return level(kBacklightPin) != 0 && p.mode != INPUT ? 1024 : 0;
}

void Module::update_lines() {
  const uint64_t now = clock_.now_us();
  display_.set_reset_line(level(kDisplayResetPin) != 0, now);
  touch_.set_reset_line(level(kTouchResetPin) != 0, now);
  const Pin& backlight = pins_[kBacklightPin];
  display_.set_backlight(backlight.mode != INPUT && level(kBacklightPin) != 0);
}

int Module::setup_gpio() {
  std::lock_guard lock(mu_);
  set_up_called_ = true;
  set_up_ok_ = !config_.faults.setup_fails;
  const int result = set_up_ok_ ? 0 : -1;
  record({EventKind::Setup, 0, -1, 0, result, false, {}, {}});
  return result;
}

void Module::pin_mode(int pin, int mode) {
  std::lock_guard lock(mu_);
  Pin* p = header_pin("pinMode", pin);
  if (!p) return;
  record({EventKind::PinMode, 0, pin, mode, 0, false, {}, {}});
  p->mode = mode;
  update_lines();
}

void Module::pull_up_dn(int pin, int pud) {
  std::lock_guard lock(mu_);
  Pin* p = header_pin("pullUpDnControl", pin);
  if (!p) return;
  record({EventKind::PullUpDn, 0, pin, pud, 0, false, {}, {}});
  p->pull = pud;
  update_lines();
}

void Module::digital_write(int pin, int value) {
  std::lock_guard lock(mu_);
  Pin* p = header_pin("digitalWrite", pin);
  if (!p) return;
  record({EventKind::DigitalWrite, 0, pin, value, 0, false, {}, {}});
  if (p->mode != OUTPUT) error(pin, "digitalWrite on a pin that is not an output");
  p->latch = value != 0;
  bus_time_.gpio_write();
  update_lines();
}

int Module::digital_read(int pin) {
  std::lock_guard lock(mu_);
  if (!header_pin("digitalRead", pin)) return 0;
  const int result = level(pin);
  record({EventKind::DigitalRead, 0, pin, 0, result, false, {}, {}});
  return result;
}

void Module::pwm_write(int pin, int value) {
  std::lock_guard lock(mu_);
  Pin* p = header_pin("pwmWrite", pin);
  if (!p) return;
  record({EventKind::PwmWrite, 0, pin, value, 0, false, {}, {}});
  p->pwm = value;
  update_lines();
}

void Module::delay_ms(unsigned int ms) {
  uint64_t until = 0;
  {
    std::lock_guard lock(mu_);
    record({EventKind::Delay, 0, -1, static_cast<int>(ms), 0, false, {}, {}});
    bus_time_.wait_ms(ms);
    // A run that is killed while it waits keeps its trace up to here.
    recorder_.flush_trace();
    until = clock_.now_us() + 1000ull * ms;
  }
  // The program waits: this is what a person would see on the panel now.
  present();
  if (clock_.is_virtual()) {
    run_script_until(until, true);
    clock_.advance_to(until);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  bool done = false;
  {
    std::lock_guard lock(mu_);
    done = config_.exit_when_done && script_done();
  }
  if (done) {
    std::fflush(stdout);
    finish_outputs();
    std::_Exit(0);
  }
}

bool Module::script_done() const {
  const uint64_t last = script_.empty() ? 0 : script_.back().time_us;
  return next_report_ == script_.size() && clock_.now_us() >= last + kSettleUs;
}

void Module::run_script_until(uint64_t until, bool wait) {
  for (;;) {
    int edges = 0;
    {
      std::lock_guard lock(mu_);
      if (next_report_ == script_.size() || script_[next_report_].time_us > until) return;
      const ScheduledReport& due = script_[next_report_++];
      if (clock_.is_virtual()) clock_.advance_to(due.time_us);
      edges = take_report(Axs5106lModel::encode(due.points), due.points.empty());
    }
    raise_touch_edges(edges, wait);
  }
}

int Module::take_report(const Report& report, bool lift) {
  if (lift && config_.faults.lost_release) return 0;
  if (!touch_.new_report(report, clock_.now_us())) return 0;
  const int edges = 1 + config_.faults.irq_storm;
  for (int i = 0; i < edges; ++i) record({EventKind::Edge, 0, kTouchIntPin, 0, 0, false, {}, {}});
  return edges;
}

void Module::raise_touch_edges(int edges, bool wait) {
  if (edges > 0 && interrupts_.wants(kTouchIntPin, true)) interrupts_.raise(kTouchIntPin, edges, wait);
}

void Module::present() {
  std::lock_guard lock(mu_);
  if (sinks_.empty()) return;
  const bool changed = display_.take_changed();
  const bool pending = std::any_of(sinks_.begin(), sinks_.end(), [](const auto& s) { return s->pending(); });
  if (!changed && !pending) return;
  display_.render(&frame_);
  const Frame frame{clock_.now_us(), &frame_, &display_.memory_cells(), backlight_level()};
  const bool differs = frame_ != shown_;
  for (const auto& sink : sinks_) {
    if (differs || sink->pending()) sink->show(frame);
  }
  if (differs) shown_ = frame_;
}

void Module::finish_outputs() {
  if (finished_.exchange(true)) return;
  std::lock_guard lock(mu_);
  if (!sinks_.empty()) {
    display_.render(&frame_);
    const Frame frame{clock_.now_us(), &frame_, &display_.memory_cells(), backlight_level()};
    for (const auto& sink : sinks_) sink->finish(frame);
  }
  if (!config_.png_path.empty()) {
    std::error_code ec;
    const auto where = std::filesystem::absolute(config_.png_path, ec);
    std::fprintf(stderr, "lcd-sim: panel picture in %s\n", (ec ? config_.png_path : where.string()).c_str());
  }
  if (config_.timing) {
    const std::string report = bus_time_.report(*config_.timing);
    std::FILE* out = config_.timing_path.empty() ? stderr : std::fopen(config_.timing_path.c_str(), "w");
    if (out) {
      std::fprintf(out, "%s\n", report.c_str());
      if (out != stderr) std::fclose(out);
    }
  }
  recorder_.flush_trace();
}

int Module::isr(int pin, int mode, void (*callback)()) {
  std::lock_guard lock(mu_);
  check_set_up("wiringPiISR");
  const int result = callback ? interrupts_.add(pin, mode, callback) : -1;
  record({EventKind::IsrRegister, 0, pin, mode, result, false, {}, {}});
  return result;
}

int Module::spi_setup(int channel, int speed) {
  std::lock_guard lock(mu_);
  check_set_up("wiringPiSPISetup");
  const bool ok = channel == 0 || channel == 1;
  const int result = ok ? kSpiHandleBase + channel : -1;
  record({EventKind::SpiSetup, 0, channel, speed, result, false, {}, {}});
  if (!ok) return result;
  spi_open_[static_cast<size_t>(channel)] = true;
  if (channel == kDisplayChannel) bus_time_.spi_setup(speed);
  return result;
}

int Module::spi_data_rw(int channel, unsigned char* data, int len) {
  std::lock_guard lock(mu_);
  const bool open = (channel == 0 || channel == 1) && spi_open_[static_cast<size_t>(channel)];
  if (!open || len < 0 || len > kSpidevMaxTransfer) {
    error(channel, !open ? "SPI transfer on a channel that is not open"
                         : "SPI transfer of " + std::to_string(len) + " bytes refused (spidev takes at most 4096)");
    return -1;
  }
  const bool dc = level(kDisplayDcPin) != 0;
  std::vector<uint8_t> sent(data, data + len);
  record({EventKind::Spi, 0, channel, len, len, dc, sent, {}});
  bus_time_.spi_transfer(static_cast<size_t>(len));
  if (channel == kDisplayChannel) {
    std::vector<std::string> errors;
    display_.transfer(dc, sent.data(), sent.size(), clock_.now_us(), &errors);
    for (std::string& e : errors) error(channel, std::move(e));
  }
  // Full duplex: the buffer comes back holding what the module clocked out. The controller does
  // not drive its output while being written, so this returns the complement of each byte, which
  // makes a caller that sends the same buffer twice without a copy send something else.
  for (int i = 0; i < len; ++i) data[i] = static_cast<unsigned char>(~data[i]);
  return len;
}

int Module::i2c_setup(int address) {
  std::lock_guard lock(mu_);
  check_set_up("wiringPiI2CSetup");
  // Like the kernel's i2c-dev, opening succeeds for any address; a missing device shows as a NACK.
  const int handle = next_handle_++;
  i2c_devices_[handle] = address;
  record({EventKind::I2cSetup, 0, address, 0, handle, false, {}, {}});
  return handle;
}

int Module::i2c_write_reg8(int fd, int reg, int data) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(reg), static_cast<uint8_t>(data)};
  return i2c_raw_write(fd, bytes, 2) < 0 ? -1 : 0;
}

int Module::i2c_raw_write(int fd, const uint8_t* values, uint8_t size) {
  std::lock_guard lock(mu_);
  const std::optional<int> address = i2c_address("I2C write", fd);
  if (!address) return -1;
  const int result = i2c_acknowledged(*address) ? touch_.write(values, size, clock_.now_us()) : -1;
  record({EventKind::I2cWrite, 0, *address, size, result, false, {values, values + size}, {}});
  bus_time_.i2c_transfer(size);
  return result;
}

int Module::i2c_raw_read(int fd, uint8_t* values, uint8_t size) {
  std::lock_guard lock(mu_);
  const std::optional<int> address = i2c_address("I2C read", fd);
  if (!address) return -1;
  std::vector<uint8_t> received(size);
  int result = i2c_acknowledged(*address) ? touch_.read(received.data(), size, clock_.now_us()) : -1;
  if (result > 0 && config_.faults.i2c_short_at == static_cast<int>(i2c_transfers_)) result = size / 2;
  if (result > 0) {
    received.resize(static_cast<size_t>(result));
    std::copy(received.begin(), received.end(), values);
  } else {
    received.clear();
  }
  record({EventKind::I2cRead, 0, *address, size, result, false, received, {}});
  bus_time_.i2c_transfer(size);
  return result;
}

void Module::start_hardware_thread() {
  hardware_stop_ = false;
  hardware_ = std::thread([this] { hardware_thread(); });
}

void Module::stop_hardware_thread() {
  {
    std::lock_guard lock(mu_);
    hardware_stop_ = true;
  }
  hardware_cv_.notify_all();
  if (hardware_.joinable()) hardware_.join();
}

// On the real clock the touch controller raises its reports on its own time, whatever the
// program is doing, as the hardware does.
void Module::hardware_thread() {
  std::unique_lock lock(mu_);
  while (!hardware_stop_ && next_report_ < script_.size()) {
    const uint64_t due = script_[next_report_].time_us;
    if (hardware_cv_.wait_until(lock, clock_.wall_time(due), [this] { return hardware_stop_; })) break;
    lock.unlock();
    run_script_until(clock_.now_us(), false);
    lock.lock();
  }
}

void Module::reset_for_tests() {
  stop_hardware_thread();
  interrupts_.stop_all();
  std::lock_guard lock(mu_);
  Config config;
  config.virtual_clock = true;
  config.play_builtin_script = false;
  config.keep_events = true;
  configure(config);
}

std::vector<Event> Module::events() {
  std::lock_guard lock(mu_);
  return recorder_.events();
}

void Module::clear_events() {
  std::lock_guard lock(mu_);
  recorder_.clear();
}

void Module::set_faults(const Faults& faults) {
  std::lock_guard lock(mu_);
  config_.faults = faults;
  i2c_transfers_ = 0;
}

uint16_t Module::panel_pixel(int x, int y) {
  std::lock_guard lock(mu_);
  return display_.visible(x, y);
}

uint16_t Module::memory_pixel(int column, int row) {
  std::lock_guard lock(mu_);
  return display_.memory(column, row);
}

DisplayState Module::display_state() {
  std::lock_guard lock(mu_);
  return display_.state();
}

std::vector<uint8_t> Module::display_register(uint8_t command) {
  std::lock_guard lock(mu_);
  return display_.reg(command);
}

void Module::touch(const Report& report) {
  int edges = 0;
  {
    std::lock_guard lock(mu_);
    edges = take_report(report, (report[1] & 0x0F) == 0);
  }
  raise_touch_edges(edges, true);
}

void Module::pulse_touch_interrupt(int edges, bool wait) {
  {
    std::lock_guard lock(mu_);
    for (int i = 0; i < edges; ++i) record({EventKind::Edge, 0, kTouchIntPin, 0, 0, false, {}, {}});
  }
  raise_touch_edges(edges, wait);
}

}  // namespace lcd_sim
