#include "spi_bus.h"

namespace lcd_sim {
namespace {

// spidev handles as a Pi hands them out.
constexpr int kSpiHandleBase = 10;

bool valid(int channel) { return channel >= 0 && channel < SpiBus::kChannels; }

}  // namespace

void SpiBus::attach(int channel, SpiDevice* device) {
  if (valid(channel)) devices_[static_cast<size_t>(channel)] = device;
}

SpiDevice* SpiBus::device(int channel) const { return valid(channel) ? devices_[static_cast<size_t>(channel)] : nullptr; }

int SpiBus::setup(int channel, int speed) {
  const bool ok = valid(channel);
  const int result = ok ? kSpiHandleBase + channel : -1;
  recorder_.record(Event::spi_setup(channel, speed, result));
  if (!ok) return result;
  open_[static_cast<size_t>(channel)] = true;
  // The bus-time model prices the traffic at the clock of the channel that has a device.
  if (device(channel)) bus_time_.spi_setup(speed);
  return result;
}

int SpiBus::transfer(int channel, unsigned char* data, int len) {
  const bool open = valid(channel) && open_[static_cast<size_t>(channel)];
  if (!open || len < 0 || len > max_transfer_) {
    recorder_.error(channel, !open ? "SPI transfer on a channel that is not open"
                                   : "SPI transfer of " + std::to_string(len) +
                                         " bytes refused (spidev takes at most " + std::to_string(max_transfer_) + ")");
    return -1;
  }
  std::vector<uint8_t> sent(data, data + len);
  recorder_.record(Event::spi(channel, line_ && line_(), sent, len));
  bus_time_.spi_transfer(static_cast<size_t>(len));
  if (SpiDevice* d = device(channel)) {
    std::vector<std::string> errors;
    d->transfer(sent.data(), sent.size(), &errors);
    for (std::string& e : errors) recorder_.error(channel, std::move(e));
  }
  // Full duplex: the buffer comes back holding what the device clocked out. The controller does
  // not drive its output while being written, so this returns the complement of each byte, which
  // makes a caller that sends the same buffer twice without a copy send something else.
  for (int i = 0; i < len; ++i) data[i] = static_cast<unsigned char>(~data[i]);
  return len;
}

}  // namespace lcd_sim
