// The SPI and I2C buses: devices attached by chip select or address, a missing device as a real
// bus shows it, spidev's limits and the faults that apply to the n-th transfer.
#include "clock.h"
#include "i2c_bus.h"
#include "lcd_sim.h"
#include "recorder.h"
#include "spi_bus.h"
#include "timing.h"

#include <wiringPi.h>
#include <wiringPiI2C.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using lcd_sim::Event;
using lcd_sim::EventKind;
using lcd_sim::Faults;

// A device that keeps what it is sent and answers with a count.
struct Echo : lcd_sim::SpiDevice, lcd_sim::I2cDevice {
  // Bytes are appended, so got holds the traffic of several transfers in order.
  void transfer(const uint8_t* bytes, size_t count, std::vector<std::string>*) override {
    got.insert(got.end(), bytes, bytes + count);
  }
  int write(const uint8_t* bytes, size_t count) override {
    got.insert(got.end(), bytes, bytes + count);
    return static_cast<int>(count);
  }
  // Each read is answered in full, so a shorter result in the tests comes from the bus and its
  // faults.
  int read(uint8_t* out, size_t count) override {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(0xA0 + i);
    return static_cast<int>(count);
  }
  std::vector<uint8_t> got;
};

// The parts a bus needs, on a virtual clock, keeping events.
struct Bench {
  Bench() { recorder.keep_events(true); }
  // Must stay declared before recorder, which is built from it; members are initialised in
  // declaration order.
  lcd_sim::Clock clock{true};
  lcd_sim::Recorder recorder{clock};
  lcd_sim::BusTime bus_time;
  // Tests change this after the bus is built and expect the next transfer to obey, so the bus has
  // to read it live.
  Faults faults;
};

TEST(I2cBus, AnEmptyAddressDoesNotAcknowledgeThroughWiringPi) {
  // The wiringPi calls share one global simulator; a fresh start keeps earlier transfers out of
  // the event count below.
  lcd_sim::reset();
  ASSERT_EQ(wiringPiSetupGpio(), 0);
  const int fd = wiringPiI2CSetup(0x50);
  EXPECT_GE(fd, 0) << "i2c-dev opens any address";
  uint8_t buffer[4] = {1, 2, 3, 4};
  // Cleared so that a leftover value cannot pass for the write's own error.
  errno = 0;
  EXPECT_EQ(wiringPiI2CRawWrite(fd, buffer, 1), -1);
  EXPECT_EQ(errno, EREMOTEIO) << "the Pi's I2C driver's answer to a NACK";
  EXPECT_EQ(wiringPiI2CRawRead(fd, buffer, 4), -1);
  EXPECT_EQ(wiringPiI2CWriteReg8(fd, 0x10, 0x20), -1);
  EXPECT_EQ(buffer[1], 2) << "a failed read leaves the buffer alone";
  std::vector<Event> reads;
  // Failed transfers are recorded too: the single read leaves one event with result -1 and no
  // bytes.
  for (const Event& e : lcd_sim::events()) {
    if (e.kind == EventKind::I2cRead) reads.push_back(e);
  }
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].pin, 0x50);
  EXPECT_EQ(reads[0].result, -1);
  EXPECT_TRUE(reads[0].bytes.empty());
}

TEST(I2cBus, ADeviceAttachedAtAnAddressAnswersThereAndFaultsHitTheNthTransfer) {
  Bench b;
  lcd_sim::I2cBus bus(b.recorder, b.bus_time, b.faults);
  Echo device;
  bus.attach(0x20, &device);
  const int fd = bus.setup(0x20);
  const int empty = bus.setup(0x21);
  const uint8_t pointer = 0x07;
  EXPECT_EQ(bus.raw_write(fd, &pointer, 1), 1);
  EXPECT_EQ(device.got, std::vector<uint8_t>{0x07});
  EXPECT_EQ(bus.raw_write(empty, &pointer, 1), -1) << "the next address has no device";

  uint8_t in[4] = {};
  b.faults.i2c_nack_at = 2;
  b.faults.i2c_short_at = 3;
  // Two writes have already gone through, so the count restarts to make the next read number 1.
  // The unacknowledged read counts as number 2, the third returns 4 / 2 = 2 bytes, and the fourth
  // is whole again.
  bus.restart_fault_count();
  EXPECT_EQ(bus.raw_read(fd, in, 4), 4);
  EXPECT_EQ(bus.raw_read(fd, in, 4), -1) << "the second transfer from now is not acknowledged";
  EXPECT_EQ(bus.raw_read(fd, in, 4), 2) << "the third returns half";
  EXPECT_EQ(bus.raw_read(fd, in, 4), 4);
  // Clears the numbered faults, leaving i2c_nack_all as the only cause for the next failure.
  b.faults = Faults{};
  b.faults.i2c_nack_all = true;
  EXPECT_EQ(bus.write_reg8(fd, 1, 2), -1);

  EXPECT_EQ(bus.raw_read(99, in, 1), -1);
  EXPECT_EQ(b.recorder.events().back().text, "I2C read on a handle that is not open");
}

TEST(SpiBus, ADeviceOnAChipSelectTakesTheBytesAndTheCallerGetsTheComplement) {
  Bench b;
  lcd_sim::SpiBus bus(b.recorder, b.bus_time);
  Echo device;
  bus.attach(1, &device);
  unsigned char bytes[3] = {0x00, 0x0F, 0xAA};
  // The exact three bytes expected in device.got further down also show that this early attempt
  // did not reach the device.
  EXPECT_EQ(bus.transfer(1, bytes, 3), -1) << "not open yet";
  EXPECT_EQ(bus.setup(1, 8000000), 11);
  EXPECT_EQ(bus.setup(2, 8000000), -1) << "two chip selects";
  EXPECT_EQ(bus.transfer(1, bytes, 3), 3);
  EXPECT_EQ(device.got, (std::vector<uint8_t>{0x00, 0x0F, 0xAA}));
  // The reply overwrites the caller's buffer in place: 0x00 becomes 0xFF and 0xAA becomes 0x55,
  // while the device received the original values.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[2], 0x55);

  std::vector<unsigned char> big(4097);
  EXPECT_EQ(bus.transfer(1, big.data(), 4096), 4096);
  EXPECT_EQ(bus.transfer(1, big.data(), 4097), -1);
  EXPECT_EQ(b.recorder.events().back().text, "SPI transfer of 4097 bytes refused (spidev takes at most 4096)");
  EXPECT_EQ(device.got.size(), 3u + 4096u) << "a refused transfer reaches no device";
  // Channel 0 is open but has nothing on it: the bytes go nowhere, and still come back inverted.
  bus.setup(0, 8000000);
  EXPECT_EQ(bus.transfer(0, bytes, 1), 1);
  // bytes[0] still held 0xFF from the first transfer, so its complement is 0x00.
  EXPECT_EQ(bytes[0], 0x00);
}

}  // namespace
