// The bus-time model: what the run's traffic and waits would take on a Pi.
#include "timing.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using lcd_sim::BusTime;
using lcd_sim::PiModel;

constexpr size_t kFrameBytes = 172 * 320 * 2;  // 110,080
constexpr double kGapUs = 15.0;

TEST(BusTime, AFullFrameOnTheWireAtTheClockThePiDelivers) {
  BusTime one;
  one.spi_setup(40e6);
  one.spi_transfer(kFrameBytes);
  // 40 MHz asked: 500 MHz / 14 = 35.7 MHz on a Pi 4, 400 MHz / 10 = 40 MHz on a Pi 3.
  EXPECT_NEAR(one.spi_hz(PiModel::Pi4), 35.714e6, 1e3);
  EXPECT_DOUBLE_EQ(one.spi_hz(PiModel::Pi3), 40e6);
  const double wire_us = 8.0 * kFrameBytes * 14 / 500.0;  // 24,657.9 us
  EXPECT_NEAR(wire_us / 1000.0, 24.66, 0.01);
  EXPECT_NEAR(one.total_us(PiModel::Pi4), wire_us + kGapUs, 0.01);
  EXPECT_NEAR(one.total_us(PiModel::Pi3), 8.0 * kFrameBytes / 40.0 + kGapUs, 0.01);

  // The same frame in spidev's 4096-byte transfers: 27 of them, a gap each.
  BusTime chunked;
  chunked.spi_setup(40e6);
  for (size_t left = kFrameBytes; left > 0; left -= std::min<size_t>(left, 4096)) {
    chunked.spi_transfer(std::min<size_t>(left, 4096));
  }
  EXPECT_NEAR(chunked.total_us(PiModel::Pi4), wire_us + 27 * kGapUs, 0.01);
}

TEST(BusTime, WaitsI2cAndPinWritesAddUp) {
  BusTime t;
  t.wait_ms(120);
  t.i2c_transfer(1);   // the register pointer: 11 framing bits and 9 for the byte
  t.i2c_transfer(14);  // the report
  t.gpio_write();
  const double i2c_us = (11 + 9 * 1 + 11 + 9 * 14) * 10.0;  // 100 kHz: 10 us a bit
  EXPECT_NEAR(t.total_us(PiModel::Pi4), 120000 + i2c_us + 0.1, 1e-6);
  EXPECT_EQ(t.spi_hz(PiModel::Pi4), 0) << "no SPI set up, no SPI time";
  EXPECT_EQ(t.report(PiModel::Pi3),
            "lcd-sim: this run would take 122 ms on a Pi 3 (waits 120 ms; SPI 0.0 ms: 0 transfers, 0 bytes at "
            "0.0 MHz; I2C 1.6 ms: 2 transfers, 15 bytes)");
  t.reset();
  EXPECT_EQ(t.total_us(PiModel::Pi4), 0);
}

}  // namespace
