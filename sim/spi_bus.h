// The Pi's SPI bus as spidev gives it: two chip selects (channels 0 and 1), each opened by
// wiringPiSPISetup, with a device attached or not. Transfers are full duplex and limited to spidev's
// buffer; the bus prices them in the bus-time model and records them.
#pragma once

#include "recorder.h"
#include "timing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lcd_sim {

// A device on one chip select: it takes the bytes of each transfer and describes, in `errors`, the
// bytes it could not take.
class SpiDevice {
 public:
  virtual ~SpiDevice() = default;
  virtual void transfer(const uint8_t* bytes, size_t count, std::vector<std::string>* errors) = 0;
};

class SpiBus {
 public:
  static constexpr int kChannels = 2;

  SpiBus(Recorder& recorder, BusTime& bus_time) : recorder_(recorder), bus_time_(bus_time) {}

  // `device` (or null: nothing) answers on `channel` from now on.
  void attach(int channel, SpiDevice* device);
  // The level recorded beside each transfer, as a logic analyser on the header shows the module's
  // data/command line next to the clock and data.
  void record_line_with_transfers(std::function<bool()> line) { line_ = std::move(line); }
  // Every channel closed.
  void power_on() { open_ = {}; }
  // spidev's bufsiz: a longer transfer fails (EMSGSIZE) before anything is sent.
  void set_max_transfer(int bytes) { max_transfer_ = bytes; }

  // wiringPiSPISetup and wiringPiSPIDataRW, recorded, with their results.
  int setup(int channel, int speed);
  int transfer(int channel, unsigned char* data, int len);

 private:
  SpiDevice* device(int channel) const;

  Recorder& recorder_;
  BusTime& bus_time_;
  std::array<SpiDevice*, kChannels> devices_{};
  std::array<bool, kChannels> open_{};
  std::function<bool()> line_;
  int max_transfer_ = 4096;
};

}  // namespace lcd_sim
