// The simulated LCD module on the Pi's header: the board's pins and buses, the two controllers on
// them, the interrupt threads, the touch script on the clock, the recorder and the outputs. One per
// process, created from the environment on the first wiringPi call.
#pragma once

#include "clock.h"
#include "config.h"
#include "display_model.h"
#include "interrupts.h"
#include "lcd_sim.h"
#include "outputs.h"
#include "recorder.h"
#include "script.h"
#include "timing.h"
#include "touch_model.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lcd_sim {

class Module {
 public:
  static Module& instance();

  // The wiringPi calls, with wiringPi's results.
  int setup_gpio();
  void pin_mode(int pin, int mode);
  void pull_up_dn(int pin, int pud);
  void digital_write(int pin, int value);
  int digital_read(int pin);
  void pwm_write(int pin, int value);
  void delay_ms(unsigned int ms);
  int isr(int pin, int mode, void (*callback)());
  int spi_setup(int channel, int speed);
  int spi_data_rw(int channel, unsigned char* data, int len);
  int i2c_setup(int address);
  int i2c_write_reg8(int fd, int reg, int data);
  int i2c_raw_write(int fd, const uint8_t* values, uint8_t size);
  int i2c_raw_read(int fd, uint8_t* values, uint8_t size);

  // The test API (lcd_sim.h).
  void reset_for_tests();
  std::vector<Event> events();
  void clear_events();
  void set_faults(const Faults& faults);
  uint16_t panel_pixel(int x, int y);
  uint16_t memory_pixel(int column, int row);
  DisplayState display_state();
  std::vector<uint8_t> display_register(uint8_t command);
  void touch(const Report& report);
  void pulse_touch_interrupt(int edges, bool wait);

  // Writes the outputs' last pictures, the trace and the timing report once (later calls do nothing).
  void finish_outputs();

 private:
  struct Pin {
    int mode = 0;
    int pull = 0;
    int latch = 0;
    int pwm = 0;
  };

  Module();
  void configure(const Config& config);  // locked
  void power_on();                       // locked
  void record(Event event);              // locked
  void error(int pin, std::string text);  // locked
  void check_set_up(const char* call);   // locked
  Pin* header_pin(const char* call, int pin);              // locked; null (and an error) off the header
  std::optional<int> i2c_address(const char* call, int fd);  // locked; the address of an open handle
  bool i2c_acknowledged(int address);                      // locked; counts the transfer for the faults
  int level(int pin) const;              // locked
  int backlight_level() const;           // locked; 0 to 1024, for the window
  void update_lines();                   // locked
  // Takes a report into the touch controller; returns the edges to raise on its interrupt line.
  int take_report(const Report& report, bool lift);  // locked
  // Takes every scripted report due by `until`, raising their edges (waiting for the callbacks
  // when `wait`); the virtual clock moves to each report's time on the way.
  void run_script_until(uint64_t until, bool wait);
  void raise_touch_edges(int edges, bool wait);  // unlocked
  void present();                                // unlocked
  bool script_done() const;                      // locked
  void start_hardware_thread();                  // locked
  void stop_hardware_thread();                   // unlocked
  void hardware_thread();

  mutable std::mutex mu_;
  Config config_;
  Clock clock_;
  Recorder recorder_;
  BusTime bus_time_;
  Jd9853Model display_;
  Axs5106lModel touch_;
  Interrupts interrupts_;
  std::vector<std::unique_ptr<FrameSink>> sinks_;
  std::vector<uint16_t> frame_;
  std::vector<uint16_t> shown_;
  std::array<Pin, 64> pins_{};
  bool set_up_called_ = false;
  bool set_up_ok_ = false;
  std::array<bool, 2> spi_open_{};
  std::map<int, int> i2c_devices_;  // handle -> address
  int next_handle_ = 3;
  uint64_t i2c_transfers_ = 0;
  std::vector<ScheduledReport> script_;
  size_t next_report_ = 0;
  std::thread hardware_;
  std::condition_variable hardware_cv_;
  bool hardware_stop_ = false;
  std::atomic<bool> finished_{false};
};

}  // namespace lcd_sim
