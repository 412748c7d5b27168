// This module on the Pi's header: which device sits on which bus and which pin is whose. The JD9853
// is on SPI chip select 0 with its data/command line on GPIO 25, its reset on GPIO 27 and the
// backlight on GPIO 18; the AXS5106L is at I2C 0x63 with its reset on GPIO 17 and its interrupt
// output on GPIO 4. A new device is one more model attached here; the buses do not change.
#pragma once

#include "board.h"
#include "clock.h"
#include "display_model.h"
#include "i2c_bus.h"
#include "interrupts.h"
#include "recorder.h"
#include "spi_bus.h"
#include "touch_model.h"

namespace lcd_sim {

class ModuleWiring {
 public:
  ModuleWiring(Board& board, SpiBus& spi, I2cBus& i2c, Interrupts& interrupts, Recorder& recorder, const Clock& clock,
               const Faults& faults);
  ModuleWiring(const ModuleWiring&) = delete;
  ModuleWiring& operator=(const ModuleWiring&) = delete;

  // Both controllers powered on, and the lines they see set from the pins.
  void power_on();
  // The controllers follow their lines (reset, backlight) after a pin changed.
  void update_lines();
  // The backlight's drive, 0 to 1024, for the window's brightness.
  int backlight_level() const;

  // The touch controller takes a report (a lift when it has no point); returns the falling edges it
  // puts on its interrupt line, each recorded, none when it cannot raise the report.
  int take_touch_report(const Report& report);
  // Records `edges` falling edges on the touch interrupt line (no new report).
  void record_touch_edges(int edges);
  // Hands edges on the touch interrupt line to the program's callback, if one is registered for
  // falling edges; with `wait`, returns once it has run for each. Called without the module's lock.
  void raise_touch_edges(int edges, bool wait);

  Jd9853Model& display() { return display_; }
  const Jd9853Model& display() const { return display_; }

 private:
  // The display on its chip select: the data/command line is read from the header on each transfer.
  class DisplayPort : public SpiDevice {
   public:
    DisplayPort(ModuleWiring& wiring) : wiring_(wiring) {}
    void transfer(const uint8_t* bytes, size_t count, std::vector<std::string>* errors) override;

   private:
    ModuleWiring& wiring_;
  };
  // The touch controller at its address, answering on the simulated time.
  class TouchPort : public I2cDevice {
   public:
    TouchPort(ModuleWiring& wiring) : wiring_(wiring) {}
    int write(const uint8_t* bytes, size_t count) override;
    int read(uint8_t* out, size_t count) override;

   private:
    ModuleWiring& wiring_;
  };

  Board& board_;
  Interrupts& interrupts_;
  Recorder& recorder_;
  const Clock& clock_;
  const Faults& faults_;
  Jd9853Model display_;
  Axs5106lModel touch_;
  DisplayPort display_port_{*this};
  TouchPort touch_port_{*this};
};

}  // namespace lcd_sim
