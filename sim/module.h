// The simulated LCD module on the Pi's header: the board, both buses, this module's wiring of the two
// controllers onto them, the interrupt threads, the touch-script scheduler, the recorder and the
// presenter, each in a file of its own; this class owns them, takes the settings from the
// environment on the first wiringPi call and holds the one lock that every call takes, as the board
// is one piece of hardware. One per process.
#pragma once

#include "board.h"
#include "bus_clock.h"
#include "clock.h"
#include "config.h"
#include "i2c_bus.h"
#include "interrupts.h"
#include "presenter.h"
#include "recorder.h"
#include "scheduler.h"
#include "spi_bus.h"
#include "timing.h"
#include "wiring.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace lcd_sim {

class Module {
 public:
  static Module& instance();

  // The wiringPi calls, with wiringPi's results.
  int setup_gpio();
  int global_memory_access();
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
  void pi_lock(int key) { bus_clock_.lock_key(key); }
  void pi_unlock(int key) { bus_clock_.unlock_key(key); }

  // What the test facade (lcd_sim.h) and the window reach.
  void reset_for_tests();
  std::vector<Event> events();
  void clear_events();
  void set_faults(const Faults& faults);
  void set_spidev_bufsiz(int bytes);
  void set_bus_timing(std::optional<PiModel> model);
  uint64_t program_time_us();
  uint16_t panel_pixel(int x, int y);
  uint16_t memory_pixel(int column, int row);
  DisplayState display_state();
  std::vector<uint8_t> display_register(uint8_t command);
  void touch(const Report& report);
  void pulse_touch_interrupt(int edges, bool wait);

  // Writes the outputs' last pictures, the trace and the timing report once (later calls give the
  // first one's answer). False when one of them could not be written (said on standard error).
  bool finish_outputs();

 private:
  Module();
  void configure(const Config& config);  // locked
  void power_on();                       // locked
  void present();                        // unlocked
  // Locked: a transfer on `bus` of `bytes`, timed on the virtual clock when a Pi model is chosen.
  template <typename Transfer>
  int timed(BusClock::Bus bus, size_t bytes, Transfer transfer);

  mutable std::mutex mu_;
  Config config_;
  Clock clock_;
  Recorder recorder_{clock_};
  BusTime bus_time_;
  Interrupts interrupts_;
  Board board_{recorder_};
  SpiBus spi_{recorder_, bus_time_};
  I2cBus i2c_{recorder_, bus_time_, config_.faults};
  ModuleWiring wiring_{board_, spi_, i2c_, interrupts_, recorder_, clock_, config_.faults};
  Scheduler scheduler_{mu_, clock_, [this](const Report& r) { return wiring_.take_touch_report(r); },
                       [this](int edges, bool wait) { wiring_.raise_touch_edges(edges, wait); }};
  Presenter presenter_;
  BusClock bus_clock_{mu_, clock_};
  std::mutex finish_mu_;
  std::optional<bool> finished_;
};

}  // namespace lcd_sim
