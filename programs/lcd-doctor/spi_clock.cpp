#include "spi_clock.h"

#include <array>

namespace doctor {

namespace {

// The core clock (VPU) feeds SPI0 on the BCM283x/2711 Pis; on the Pi 5, SPI sits in RP1 and
// divides RP1's 200 MHz system clock. Defaults of the firmware; config.txt can change them.
constexpr std::array kSources = {
    SpiSource{"Raspberry Pi 5", "RP1 system clock", 200000000},
    SpiSource{"Raspberry Pi Compute Module 5", "RP1 system clock", 200000000},
    SpiSource{"Raspberry Pi 4", "core clock", 500000000},
    SpiSource{"Raspberry Pi Compute Module 4", "core clock", 500000000},
    SpiSource{"Raspberry Pi 3", "core clock", 400000000},
    SpiSource{"Raspberry Pi Compute Module 3", "core clock", 400000000},
    SpiSource{"Raspberry Pi Zero 2", "core clock", 400000000},
    SpiSource{"Raspberry Pi Zero", "core clock", 400000000},
    SpiSource{"Raspberry Pi 2", "core clock", 250000000},
    SpiSource{"Raspberry Pi", "core clock", 250000000},  // Pi 1 and Compute Module 1
};

}  // namespace

std::optional<SpiSource> spi_source(const std::string &model) {
  for (const SpiSource &source : kSources) {
    if (model.starts_with(source.model_prefix)) return source;
  }
  return std::nullopt;
}

uint32_t spi_divider(uint32_t source_hz, uint32_t requested_hz) {
  uint32_t divider = (source_hz + requested_hz - 1) / requested_hz;
  divider += divider % 2;
  return divider < 2 ? 2 : divider;
}

}  // namespace doctor
