// Replaying a panel firmware file on the simulated module as the kernel's MIPI DBI driver does:
// reset pulse and 120 ms, the file's commands with their delays, then one whole frame with the
// offsets added to the column and row addresses, RGB565 high byte first.
#pragma once

#include "panel_firmware.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace replay {

struct Command {
  uint8_t cmd;
  std::vector<uint8_t> params;
  bool operator==(const Command &) const = default;
};

// A reader of its own, so that the tool's parser is not what checks the tool's files. Faults in the
// file are reported as GoogleTest failures where a test is running, and end the reading.
std::vector<Command> read_commands(const std::vector<uint8_t> &file);

// The frame's colour (RGB565) at frame pixel (x, y).
using Frame = std::function<uint16_t(unsigned x, unsigned y)>;

// A colour for every frame pixel that no turn or mirror of the frame keeps in place.
uint16_t test_picture(unsigned x, unsigned y);

// Panel pixels of the simulated module that differ from where the canvas at `rotation` draws
// `frame` (which is also where touch_map_to_canvas places a finger).
int pixels_unlike_canvas(long rotation, const Frame &frame);
// Cells of the controller's memory outside the visible panel that hold anything.
int pixels_outside_panel();

// Power-cycles the simulated module, then sends `commands` and one frame of `geometry`'s size.
// Returns false when the board could not be set up.
bool replay(const std::vector<Command> &commands, const panel_firmware::Geometry &geometry, const Frame &frame);

}  // namespace replay
