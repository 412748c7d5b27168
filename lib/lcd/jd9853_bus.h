// What the display driver's files share: the controller's byte framing, the bus lock held across an
// operation, and what the driver knows of the panel's picture and of the controller's address window.
#pragma once

#include "jd9853.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jd9853_internal {

void write_cmd(uint8_t cmd);
void write_byte(uint8_t data);
void write_bytes(const uint8_t *data, uint32_t length);

// Pixel bytes are sent in pieces of at most this many bytes, or of the board's largest transfer.
constexpr size_t kScratchBytes = size_t{1} << 18;
// The size of the pieces pixel bytes go in: even, so that no pixel is cut.
size_t pixel_chunk_bytes();

// Sends `rows` rows of `width` canvas cells (bytes exchanged, as the canvas holds them), rows
// `stride` cells apart, as pixel bytes high byte first. Returns the pixel bytes sent.
size_t write_cells(const uint16_t *cells, size_t stride, size_t width, size_t rows);

// Holds the board layer's SPI lock for a whole driver operation, so that no other thread's bytes land
// between a command and its data.
struct BusLock {
  BusLock();
  ~BusLock();
  BusLock(const BusLock &) = delete;
  BusLock &operator=(const BusLock &) = delete;
};

constexpr size_t kPanelPixels = size_t{JD9853_WIDTH} * JD9853_HEIGHT;
// The controller's memory, and where the panel lies in it.
constexpr uint16_t kMemoryColumns = 320;
constexpr uint16_t kMemoryRows = 480;

// A window in panel coordinates, inclusive.
struct Window {
  uint16_t x_start, y_start, x_end, y_end;
};

// What the panel shows (cells in the canvas layout, row by row) and which column and row ranges the
// controller holds, as far as the driver knows them. Guarded by the bus lock.
struct PanelState {
  bool picture_known = false;
  std::array<uint16_t, kPanelPixels> picture{};
  bool columns_known = false;
  bool rows_known = false;
  uint16_t columns[2] = {0, 0};  // controller columns, the offset added
  uint16_t rows[2] = {0, 0};
};
PanelState &panel();
// After anything the driver cannot follow: picture and window unknown.
void forget_panel();

// The windows that show `cells` (a whole canvas) on the panel at the least bus cost, given what the
// panel shows and pixel pieces of `chunk` bytes: the whole panel when its picture is unknown, none
// when nothing changed.
std::vector<Window> plan_changed(const uint16_t *cells, const PanelState &panel, size_t chunk);

// The window as the specified paths send it: both ranges, then the memory write.
void set_window(const Window &w);
// The same, leaving out a column or row range the controller already holds, each command and its
// parameters as block writes whose refusal shows. False when any was refused: then the controller's
// ranges are unknown.
bool open_window(const Window &w);

// Records that the first `pixels` pixels of the window `w` were written row by row from `cells` (or
// all with the cell value `fill` when `cells` is null): what of them lies on the panel is known from
// now on. A window that does not fit the controller's memory makes the picture unknown.
void panel_written(const Window &w, size_t pixels, const uint16_t *cells, uint16_t fill);
// Records that every pixel of the panel now holds the cell value `fill`.
void panel_filled(uint16_t fill);

}  // namespace jd9853_internal
