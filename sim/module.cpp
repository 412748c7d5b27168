#include "module.h"

#include "exit_policy.h"
#include "message_text.h"
#include "whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace lcd_sim {
namespace {

// After the script's last report the program gets this long to show it before an exit-when-done
// run ends: the longest wait of the gesture recogniser after a report (lib/touch/gesture.h: a
// 50 ms release timeout, then the 300 ms double-click gap before a tap is told), and 150 ms for the
// program to poll and draw what it recognised.
constexpr uint64_t kSettleUs = 500000;

bool read_file(const std::string& path, std::string* text, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return *error = std::strerror(errno), false;
  struct stat st{};
  if (fstat(fileno(in.get()), &st) == 0 && S_ISDIR(st.st_mode)) return *error = "is a folder, not a file", false;
  char block[1 << 16];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) {
    if (text->size() + got > kMaxScriptBytes) {
      return *error = "longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB, the most a script may be", false;
    }
    text->append(block, got);
  }
  if (std::ferror(in.get())) return *error = std::strerror(errno), false;
  return true;
}

ReportStream script_from(const Config& config) {
  if (config.script_path.empty()) return config.play_builtin_script ? builtin_script() : ReportStream{};
  std::string text, error;
  ReportStream script;
  if (!read_file(config.script_path, &text, &error) || !parse_script(text, &script, &error)) {
    // The parser has shown the script's own words safely already.
    exit_bad_setting("LCD_SIM_SCRIPT", host_io::shown(config.script_path) + ": " + error);
  }
  return script;
}

// Every file the run will write, tried before the program starts: a run that cannot keep what
// it was asked for should not run for nothing.
void check_outputs(const Config& config) {
  const auto check = [](const char* setting, const std::string& path) {
    std::string why;
    if (!path.empty() && !host_io::check_writable(path, &why)) {
      exit_bad_setting(setting, "cannot write " + host_io::shown(path) + ": " + why);
    }
  };
  check("LCD_SIM_PNG", config.png_path);
  check("LCD_SIM_DEBUG_PNG", config.debug_png_path);
  check("LCD_SIM_TIMING", config.timing_path);
  check("LCD_SIM_TRACE", config.trace_path);
  if (!config.frames_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config.frames_dir, ec);
    if (ec) exit_bad_setting("LCD_SIM_FRAMES", "cannot make " + host_io::shown(config.frames_dir) + ": " + ec.message());
    check("LCD_SIM_FRAMES", (std::filesystem::path(config.frames_dir) / "frame-00000000.png").string());
  }
}

bool finish_instance() { return Module::instance().finish_outputs(); }

}  // namespace

Module& Module::instance() {
  // Never destroyed: interrupt threads may still be running while the process exits.
  static Module* module = new Module();
  return *module;
}

Module::Module() {
  std::lock_guard lock(mu_);
  configure(config_from_environment());
  finish_at_exit(finish_instance);
  finish_on_signals(finish_instance);
}

void Module::configure(const Config& config) {
  config_ = config;
  clock_.restart(config.virtual_clock);
  recorder_.keep_events(config.keep_events);
  recorder_.clear();
  recorder_.close_trace();
  check_outputs(config);
  std::string why;
  if (!config.trace_path.empty() && !recorder_.open_trace(config.trace_path, &why)) {
    exit_bad_setting("LCD_SIM_TRACE", "cannot write " + host_io::shown(config.trace_path) + ": " + why);
  }
  const bool window_shown = presenter_.configure(config, [](const std::vector<TouchPoint>& points) {
    Module::instance().touch(Axs5106lModel::encode(points));
  });
  // A run that goes on headless ends as a headless run does: no one can touch a window that is not there.
  if (!window_shown && !config.exit_when_done_set) config_.exit_when_done = config.play_builtin_script;
  ReportStream script = script_from(config);
  power_on();
  scheduler_.load(std::move(script));
}

void Module::power_on() {
  board_.power_on();
  spi_.power_on();
  spi_.set_max_transfer(config_.spidev_bufsiz);
  i2c_.power_on();
  bus_time_.reset();
  bus_clock_.reset(config_.virtual_clock && config_.timing.has_value());
  wiring_.power_on();
}

int Module::setup_gpio() {
  std::lock_guard lock(mu_);
  bus_clock_.set_program_thread();
  return board_.setup(config_.faults);
}

int Module::global_memory_access() {
  std::lock_guard lock(mu_);
  return board_.global_memory_access(config_.faults);
}

void Module::pin_mode(int pin, int mode) {
  std::lock_guard lock(mu_);
  if (board_.pin_mode(pin, mode)) wiring_.update_lines();
}

void Module::pull_up_dn(int pin, int pud) {
  std::lock_guard lock(mu_);
  if (board_.pull_up_dn(pin, pud)) wiring_.update_lines();
}

void Module::digital_write(int pin, int value) {
  std::lock_guard lock(mu_);
  if (!board_.digital_write(pin, value)) return;
  bus_time_.gpio_write();
  wiring_.update_lines();
}

int Module::digital_read(int pin) {
  std::lock_guard lock(mu_);
  return board_.digital_read(pin).value_or(0);
}

void Module::pwm_write(int pin, int value) {
  std::lock_guard lock(mu_);
  if (board_.pwm_write(pin, value)) wiring_.update_lines();
}

void Module::delay_ms(unsigned int ms) {
  uint64_t until = 0;
  bool holder = false;
  {
    std::unique_lock lock(mu_);
    recorder_.record(Event::delay(static_cast<int>(ms)));
    bus_time_.wait_ms(ms);
    // A run that is killed while it waits keeps its trace up to here.
    recorder_.flush_trace();
    // A thread sending while the program goes on waits on a clock of its own: the touch script and
    // the end of the run go by the program's waits.
    holder = bus_clock_.holds_key();
    if (holder) {
      bus_clock_.holder_delay(lock, ms);
    } else {
      until = clock_.now_us() + 1000ull * ms;
      bus_clock_.program_waits_until(lock, until);
    }
  }
  // The program waits: this is what a person would see on the panel now.
  present();
  if (holder) {
    if (!clock_.is_virtual()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  if (clock_.is_virtual()) {
    scheduler_.run_until(until, true);
    clock_.advance_to(until);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  bool done = false;
  {
    std::unique_lock lock(mu_);
    done = config_.exit_when_done && scheduler_.done(kSettleUs);
    // A frame a presenter thread has on the wire lands before the run ends.
    if (done) bus_clock_.wait_for_no_holders(lock);
  }
  if (done) exit_done(finish_instance);
}

void Module::present() {
  std::lock_guard lock(mu_);
  // Once the final pictures are written (a signal's end is near), nothing may start another.
  if (finished_) return;
  presenter_.present(wiring_.display(), clock_.now_us(), wiring_.backlight_level());
}

bool Module::finish_outputs() {
  // A second caller (a signal during the exit, say) waits for the first and gets its answer.
  std::lock_guard finishing(finish_mu_);
  if (finished_) return *finished_;
  std::lock_guard lock(mu_);
  bool written = presenter_.finish(wiring_.display(), clock_.now_us(), wiring_.backlight_level());
  std::string why;
  if (config_.timing) {
    const std::string report = bus_time_.report(*config_.timing) + "\n";
    if (config_.timing_path.empty()) {
      std::fputs(report.c_str(), stderr);
    } else if (!host_io::write_whole_file(config_.timing_path, report, &why)) {
      std::fprintf(stderr, "lcd-sim: LCD_SIM_TIMING: cannot write %s: %s\n", host_io::shown(config_.timing_path).c_str(),
                   why.c_str());
      written = false;
    }
  }
  if (!recorder_.close_trace(&why)) {
    std::fprintf(stderr, "lcd-sim: LCD_SIM_TRACE: cannot write %s: %s\n", host_io::shown(config_.trace_path).c_str(),
                 why.c_str());
    written = false;
  }
  finished_ = written;
  return written;
}

int Module::isr(int pin, int mode, void (*callback)()) {
  std::lock_guard lock(mu_);
  board_.check_set_up("wiringPiISR");
  const int result = callback ? interrupts_.add(pin, mode, callback) : -1;
  recorder_.record(Event::isr_register(pin, mode, result));
  return result;
}

int Module::spi_setup(int channel, int speed) {
  std::lock_guard lock(mu_);
  board_.check_set_up("wiringPiSPISetup");
  if (config_.faults.no_spi) {
    recorder_.record(Event::spi_setup(channel, speed, -1));
    return board_.failure(false, "Unable to open SPI device /dev/spidev0." + std::to_string(channel) +
                                     ": No such file or directory\n", ENOENT);
  }
  return spi_.setup(channel, speed);
}

template <typename Transfer>
int Module::timed(BusClock::Bus bus, size_t bytes, Transfer transfer) {
  const uint64_t start = bus_clock_.start_transfer(bus);
  const int result = transfer();
  const PiModel model = config_.timing.value_or(PiModel::Pi4);
  const double us = bus == BusClock::kSpi ? bus_time_.spi_transfer_us(bytes, model) : BusTime::i2c_transfer_us(bytes);
  // A transfer spidev refuses fails before anything is clocked; an unacknowledged I2C one is clocked.
  bus_clock_.end_transfer(bus, start, bus == BusClock::kSpi && result < 0 ? 0 : us);
  return result;
}

int Module::spi_data_rw(int channel, unsigned char* data, int len) {
  std::lock_guard lock(mu_);
  return timed(BusClock::kSpi, static_cast<size_t>(std::max(len, 0)), [&] { return spi_.transfer(channel, data, len); });
}

int Module::i2c_setup(int address) {
  std::lock_guard lock(mu_);
  board_.check_set_up("wiringPiI2CSetup");
  if (config_.faults.no_i2c) {
    recorder_.record(Event::i2c_setup(address, -1));
    return board_.failure(false, "Unable to open I2C device: No such file or directory\n", ENOENT);
  }
  return i2c_.setup(address);
}

int Module::i2c_write_reg8(int fd, int reg, int data) {
  std::lock_guard lock(mu_);
  return timed(BusClock::kI2c, 2, [&] { return i2c_.write_reg8(fd, reg, data); });
}

int Module::i2c_raw_write(int fd, const uint8_t* values, uint8_t size) {
  std::lock_guard lock(mu_);
  return timed(BusClock::kI2c, size, [&] { return i2c_.raw_write(fd, values, size); });
}

int Module::i2c_raw_read(int fd, uint8_t* values, uint8_t size) {
  std::lock_guard lock(mu_);
  return timed(BusClock::kI2c, size, [&] { return i2c_.raw_read(fd, values, size); });
}

void Module::set_bus_timing(std::optional<PiModel> model) {
  std::lock_guard lock(mu_);
  config_.timing = model;
  bus_clock_.set_timed(clock_.is_virtual() && model.has_value());
}

uint64_t Module::program_time_us() {
  std::lock_guard lock(mu_);
  return clock_.program_us();
}

void Module::set_spidev_bufsiz(int bytes) {
  std::lock_guard lock(mu_);
  config_.spidev_bufsiz = bytes;
  spi_.set_max_transfer(bytes);
}

void Module::reset_for_tests() {
  scheduler_.stop();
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
  i2c_.restart_fault_count();
}

uint16_t Module::panel_pixel(int x, int y) {
  std::lock_guard lock(mu_);
  return wiring_.display().visible(x, y);
}

uint16_t Module::memory_pixel(int column, int row) {
  std::lock_guard lock(mu_);
  return wiring_.display().memory(column, row);
}

DisplayState Module::display_state() {
  std::lock_guard lock(mu_);
  return wiring_.display().state();
}

std::vector<uint8_t> Module::display_register(uint8_t command) {
  std::lock_guard lock(mu_);
  return wiring_.display().reg(command);
}

void Module::touch(const Report& report) {
  int edges = 0;
  {
    std::lock_guard lock(mu_);
    edges = wiring_.take_touch_report(report);
  }
  wiring_.raise_touch_edges(edges, true);
}

void Module::pulse_touch_interrupt(int edges, bool wait) {
  {
    std::lock_guard lock(mu_);
    wiring_.record_touch_edges(edges);
  }
  wiring_.raise_touch_edges(edges, wait);
}

}  // namespace lcd_sim
