// The Pi's I2C bus as i2c-dev gives it: wiringPiI2CSetup opens a handle for any address, as the
// kernel does, and each transfer goes to the device attached at that address. An address with no
// device does not acknowledge, so its transfers fail (-1, errno EREMOTEIO) as they do on a Pi. Injected faults
// (a NACK, a short read) apply to the n-th transfer.
#pragma once

#include "lcd_sim_types.h"
#include "recorder.h"
#include "timing.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace lcd_sim {

// A device at one address. Each transfer returns the bytes moved, or -1 when the device does not
// acknowledge its address.
class I2cDevice {
 public:
  virtual ~I2cDevice() = default;
  virtual int write(const uint8_t* bytes, size_t count) = 0;
  virtual int read(uint8_t* out, size_t count) = 0;
};

class I2cBus {
 public:
  I2cBus(Recorder& recorder, BusTime& bus_time, const Faults& faults)
      : recorder_(recorder), bus_time_(bus_time), faults_(faults) {}

  // `device` (or null: nothing) answers at `address` from now on.
  void attach(int address, I2cDevice* device);
  // Every handle closed; the next is 3, as the first file descriptor after the standard ones.
  void power_on();
  // The faults' "n-th transfer" counts from the next transfer.
  void restart_fault_count() { transfers_ = 0; }

  // The wiringPi calls, recorded, with their results.
  int setup(int address);
  int write_reg8(int fd, int reg, int data);
  int raw_write(int fd, const uint8_t* values, uint8_t size);
  int raw_read(int fd, uint8_t* values, uint8_t size);

 private:
  std::optional<int> address(const char* call, int fd);  // the address of an open handle
  // The device that acknowledges this transfer, or null; counts the transfer for the faults.
  I2cDevice* acknowledging(int address);
  // The transfer just counted is the one i2c-short names.
  bool short_now() const;

  Recorder& recorder_;
  BusTime& bus_time_;
  const Faults& faults_;
  std::map<int, I2cDevice*> devices_;  // address -> device
  std::map<int, int> handles_;         // handle -> address
  int next_handle_ = 3;
  uint64_t transfers_ = 0;
};

}  // namespace lcd_sim
