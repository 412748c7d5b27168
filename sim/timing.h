// Bus-time model: how long the run's bus traffic and waits would take on a real Raspberry Pi.
#pragma once

#include "config.h"

#include <cstdint>
#include <string>

namespace lcd_sim {

// The Pi's SPI controller divides the core clock by an even number, so it delivers the fastest
// clock not above the one asked for: 40 MHz asked gives 500 MHz / 14 = 35.7 MHz on a Pi 4 and
// 400 MHz / 10 = 40 MHz on a Pi 3.
constexpr double kPi4CoreHz = 500e6;
constexpr double kPi3CoreHz = 400e6;
// spidev leaves 10 to 19 us between two transfers (ioctl, DMA set-up, chip select).
constexpr double kSpiTransferGapUs = 15.0;
// The Pi's I2C bus runs at its default 100 kHz; each byte takes 9 bit times (8 data bits and the
// acknowledge), plus start, stop and the address byte per transfer.
constexpr double kI2cHz = 100e3;
constexpr double kI2cBitsPerByte = 9.0;
constexpr double kI2cFramingBits = 2.0 + kI2cBitsPerByte;
// A memory-mapped GPIO write through wiringPi.
constexpr double kGpioWriteUs = 0.1;

constexpr uint32_t even_divider(double core_hz, double asked_hz) {
  uint32_t divider = 2;
  while (core_hz / divider > asked_hz) divider += 2;
  return divider;
}
static_assert(even_divider(kPi4CoreHz, 40e6) == 14);
static_assert(even_divider(kPi3CoreHz, 40e6) == 10);

class BusTime {
 public:
  void reset();
  void spi_setup(double asked_hz) { spi_asked_hz_ = asked_hz; }
  void spi_transfer(size_t bytes);
  void i2c_transfer(size_t bytes);
  void gpio_write() { ++gpio_writes_; }
  void wait_ms(uint32_t ms) { waits_us_ += 1000.0 * ms; }

  // "this run would take N ms on a Pi 4 (...)".
  std::string report(PiModel model) const;
  double total_us(PiModel model) const;
  double spi_hz(PiModel model) const;
  // What one transfer of `bytes` takes, at the clock of the SPI channel set up last.
  double spi_transfer_us(size_t bytes, PiModel model) const;
  static double i2c_transfer_us(size_t bytes);

 private:
  double spi_us(PiModel model) const;
  double i2c_us() const;

  double spi_asked_hz_ = 0;
  uint64_t spi_transfers_ = 0;
  uint64_t spi_bytes_ = 0;
  uint64_t i2c_transfers_ = 0;
  uint64_t i2c_bytes_ = 0;
  uint64_t gpio_writes_ = 0;
  double waits_us_ = 0;
};

}  // namespace lcd_sim
