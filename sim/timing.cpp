/*
 * Counts a run's bus traffic and waits, and turns them into time only when asked, so one run can
 * be priced for either Pi model. All SPI bytes are priced at the clock set last, whenever they
 * were sent.
 */
#include "timing.h"

#include <cstdio>

namespace lcd_sim {

void BusTime::reset() { *this = BusTime{}; }

void BusTime::spi_transfer(size_t bytes) {
  ++spi_transfers_;
  spi_bytes_ += bytes;
}

void BusTime::i2c_transfer(size_t bytes) {
  ++i2c_transfers_;
  i2c_bytes_ += bytes;
}

double BusTime::spi_hz(PiModel model) const {
  const double core = model == PiModel::Pi4 ? kPi4CoreHz : kPi3CoreHz;
  // Without a clock the divider search would find no quotient low enough to stop at. Callers take
  // the 0 as no clocked time and charge only the gaps.
  if (spi_asked_hz_ <= 0) return 0;
  return core / even_divider(core, spi_asked_hz_);
}

double BusTime::spi_transfer_us(size_t bytes, PiModel model) const {
  const double hz = spi_hz(model);
  // 4096 bytes at 35.7 MHz take about 917.5 us, plus the 15 us gap.
  return (hz > 0 ? 8e6 * static_cast<double>(bytes) / hz : 0) + kSpiTransferGapUs;
}

double BusTime::i2c_transfer_us(size_t bytes) {
  // 14 bytes make 11 + 9 * 14 = 137 bit times, or 1370 us.
  return 1e6 * (kI2cFramingBits + kI2cBitsPerByte * static_cast<double>(bytes)) / kI2cHz;
}

double BusTime::spi_us(PiModel model) const {
  const double hz = spi_hz(model);
  const double clocked = hz > 0 ? 8e6 * static_cast<double>(spi_bytes_) / hz : 0;
  return clocked + kSpiTransferGapUs * static_cast<double>(spi_transfers_);
}

double BusTime::i2c_us() const {
  return 1e6 * (kI2cFramingBits * static_cast<double>(i2c_transfers_) + kI2cBitsPerByte * static_cast<double>(i2c_bytes_)) /
         kI2cHz;
}

double BusTime::total_us(PiModel model) const {
  // GPIO writes count in the total, though report() does not list them separately.
  return waits_us_ + spi_us(model) + i2c_us() + kGpioWriteUs * static_cast<double>(gpio_writes_);
}

std::string BusTime::report(PiModel model) const {
  char text[320];
  std::snprintf(text, sizeof text,
                "lcd-sim: this run would take %.0f ms on a %s (waits %.0f ms; SPI %.1f ms: %llu transfers, "
                "%llu bytes at %.1f MHz; I2C %.1f ms: %llu transfers, %llu bytes)",
                total_us(model) / 1000.0, model == PiModel::Pi4 ? "Pi 4" : "Pi 3", waits_us_ / 1000.0, spi_us(model) / 1000.0,
                static_cast<unsigned long long>(spi_transfers_), static_cast<unsigned long long>(spi_bytes_),
                spi_hz(model) / 1e6, i2c_us() / 1000.0, static_cast<unsigned long long>(i2c_transfers_),
                static_cast<unsigned long long>(i2c_bytes_));
  return text;
}

}  // namespace lcd_sim
