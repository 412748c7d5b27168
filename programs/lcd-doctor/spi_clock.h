// The SPI clock a Raspberry Pi really gives for a requested rate: its SPI block divides a source
// clock by an even number, rounded up so that the rate is never above the one asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace doctor {

struct SpiSource {
  const char *model_prefix;  // start of /proc/device-tree/model
  const char *clock_name;    // what the SPI block divides
  uint32_t clock_hz;         // its rate with the firmware's defaults
};

// The source of the Pi named by MODEL; nothing for a board not in the table.
std::optional<SpiSource> spi_source(const std::string &model);
// The even divider of a SOURCE_HZ clock that gives REQUESTED_HZ or the nearest rate below it.
uint32_t spi_divider(uint32_t source_hz, uint32_t requested_hz);

}  // namespace doctor
