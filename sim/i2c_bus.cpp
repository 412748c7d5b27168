#include "i2c_bus.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace lcd_sim {
namespace {

constexpr int kFirstHandle = 3;


}  // namespace

void I2cBus::attach(int address, I2cDevice* device) {
  if (device) {
    devices_[address] = device;
  } else {
    devices_.erase(address);
  }
}

void I2cBus::power_on() {
  handles_.clear();
  next_handle_ = kFirstHandle;
  transfers_ = 0;
}

int I2cBus::setup(int address) {
  // Like the kernel's i2c-dev, opening succeeds for any address; a missing device shows as a NACK.
  const int handle = next_handle_++;
  handles_[handle] = address;
  recorder_.record(Event::i2c_setup(address, handle));
  return handle;
}

std::optional<int> I2cBus::address(const char* call, int fd) {
  const auto handle = handles_.find(fd);
  if (handle != handles_.end()) return handle->second;
  recorder_.error(fd, std::string(call) + " on a handle that is not open");
  errno = EBADF;
  return std::nullopt;
}

I2cDevice* I2cBus::acknowledging(int address) {
  const uint64_t n = ++transfers_;
  if (faults_.i2c_nack_all || (faults_.i2c_nack_at > 0 && static_cast<uint64_t>(faults_.i2c_nack_at) == n)) {
    return nullptr;
  }
  const auto device = devices_.find(address);
  return device == devices_.end() ? nullptr : device->second;
}

bool I2cBus::short_now() const {
  return faults_.i2c_short_at > 0 && static_cast<uint64_t>(faults_.i2c_short_at) == transfers_;
}

int I2cBus::write_reg8(int fd, int reg, int data) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(reg), static_cast<uint8_t>(data)};
  return raw_write(fd, bytes, 2) < 0 ? -1 : 0;
}

int I2cBus::raw_write(int fd, const uint8_t* values, uint8_t size) {
  const std::optional<int> at = address("I2C write", fd);
  if (!at) return -1;
  I2cDevice* device = acknowledging(*at);
  // A write cut short is one the device stops acknowledging halfway: it took the first half, and
  // the transfer fails as i2c-dev reports a NACK.
  const bool cut = device && short_now();
  int result = -1;
  if (device && !cut) result = device->write(values, size);
  if (cut && size / 2 > 0) device->write(values, static_cast<size_t>(size / 2));
  // What the Pi's I2C driver reports, through write() and read(), when nobody acknowledges.
  if (result < 0) errno = EREMOTEIO;
  recorder_.record(Event::i2c_write(*at, {values, values + size}, result));
  bus_time_.i2c_transfer(size);
  return result;
}

int I2cBus::raw_read(int fd, uint8_t* values, uint8_t size) {
  const std::optional<int> at = address("I2C read", fd);
  if (!at) return -1;
  std::vector<uint8_t> received(size);
  I2cDevice* device = acknowledging(*at);
  int result = device ? device->read(received.data(), size) : -1;
  if (result < 0) errno = EREMOTEIO;
  if (result > 0 && short_now()) result = size / 2;
  if (result > 0) {
    received.resize(static_cast<size_t>(result));
    std::copy(received.begin(), received.end(), values);
  } else {
    received.clear();
  }
  recorder_.record(Event::i2c_read(*at, size, std::move(received), result));
  bus_time_.i2c_transfer(size);
  return result;
}

}  // namespace lcd_sim
