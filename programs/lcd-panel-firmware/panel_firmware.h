// The firmware file of the kernel's MIPI DBI panel driver (panel-mipi-dbi) for this module: the
// geometry of each rotation, writing the file from the display's initialisation sequence, and
// reading one back as the kernel does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panel_firmware {

// What the kernel needs to show a frame upright at one rotation: the address mode bits of the
// scan order, the frame's size, and the offsets it adds to every column and row address.
struct Geometry {
  uint16_t rotation;
  uint8_t address_mode;
  uint16_t width;
  uint16_t height;
  uint16_t x_offset;
  uint16_t y_offset;
};

// The geometry of 0, 90, 180 or 270 degrees; nullptr for any other angle.
const Geometry *geometry_for(long rotation);

// The file's bytes: header, then every command of the initialisation sequence with the address
// mode of `geometry`, and each wait as delays of at most 255 ms.
std::vector<uint8_t> build(const Geometry &geometry);

struct Command {
  uint8_t cmd;
  std::vector<uint8_t> params;
  size_t offset;  // of the command byte in the file
};

struct Parsed {
  std::string error;  // empty when the kernel would take the file
  std::vector<Command> commands;
};

// Reads a file as the kernel does; on the first fault `error` says what and where.
Parsed parse(const std::vector<uint8_t> &file);

// One line on what a parsed file holds: commands, delays, address mode and pixel format.
std::string summary(const Parsed &parsed);
// What the kernel would take but is unlikely to show a picture right: no address mode or pixel
// format (the driver sets neither), a pixel format other than 16 bits, a NOP that is not a delay.
std::vector<std::string> warnings(const Parsed &parsed);

// Why the kernel could not load a firmware of this name (it is the panel's compatible string and
// the file /lib/firmware/<name>.bin); empty when it can.
std::string name_problem(std::string_view name);

// The magic, the version, and the longest name the kernel's buffer holds.
constexpr size_t kMagicBytes = 15;
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderBytes = kMagicBytes + 1;
constexpr size_t kMinFileBytes = kHeaderBytes + 2;
constexpr size_t kMaxNameLength = 35;
constexpr uint8_t kDelayCommand = 0x00;

}  // namespace panel_firmware
