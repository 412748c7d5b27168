/*
 * Plays the controller's side of the SPI line. Each transfer is split into bytes, which go to
 * command() or parameter() by the data/command level; parameters gather per command, and pixel
 * bytes go on through write_pixel() into memory. Registers, address window and memory are shared
 * state that visible() reads to work out a colour, so nothing is drawn until someone asks. The
 * reset line must be raised, and its recovery time must pass, before any command is taken.
 */
#include "display_model.h"

#include "lcd_colour.h"

#include <cstdio>
#include <utility>

namespace lcd_sim {
namespace {

// MIPI DCS commands the model acts on; everything else is only kept by number.
constexpr uint8_t kSoftwareReset = 0x01;
constexpr uint8_t kEnterSleepMode = 0x10;
constexpr uint8_t kExitSleepMode = 0x11;
constexpr uint8_t kExitInvertMode = 0x20;
constexpr uint8_t kEnterInvertMode = 0x21;
constexpr uint8_t kSetDisplayOff = 0x28;
constexpr uint8_t kSetDisplayOn = 0x29;
constexpr uint8_t kSetColumnAddress = 0x2A;
constexpr uint8_t kSetPageAddress = 0x2B;
constexpr uint8_t kWriteMemoryStart = 0x2C;
constexpr uint8_t kSetAddressMode = 0x36;
constexpr uint8_t kWriteMemoryContinue = 0x3C;
constexpr uint8_t kSetPixelFormat = 0x3A;

// Address mode (MADCTL) bits.
constexpr uint8_t kRowOrder = 0x80;
constexpr uint8_t kColumnOrder = 0x40;
constexpr uint8_t kRowColumnExchange = 0x20;
constexpr uint8_t kBgrOrder = 0x08;

// Pixel formats (COLMOD, low three bits: the interface's bits per pixel).
constexpr uint8_t kFormatMask = 0x07;
constexpr uint8_t kFormat16 = 0x05;
constexpr uint8_t kFormat18 = 0x06;
constexpr uint8_t kDefaultPixelFormat = 0x66;

// A controller takes no command for a few milliseconds after its reset line rises.
constexpr uint64_t kResetRecoveryUs = 5000;

uint16_t swap_red_blue(uint16_t c) {
  // Red and blue are five bits each at opposite ends and trade places, while green stays: 0xF800
  // becomes 0x001F.
  return static_cast<uint16_t>(((c & 0x1F) << 11) | (c & 0x07E0) | (c >> 11));
}

std::string hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

void Jd9853Model::power_on() {
  memory_.assign(static_cast<size_t>(kMemoryColumns) * kMemoryRows, 0);
  reset_line_high_ = false;
  reset_released_us_ = 0;
  backlight_ = false;
  reset_registers();
}

void Jd9853Model::reset_registers() {
  // Memory is left alone here, so a picture survives both a reset and a software reset; only
  // power_on() blackens it.
  for (auto& r : registers_) r.clear();
  sleeping_ = true;
  display_on_ = false;
  inverted_ = false;
  pixel_format_ = kDefaultPixelFormat;
  address_mode_ = 0;
  current_ = -1;
  column_start_ = 0;
  column_end_ = kMemoryColumns - 1;
  row_start_ = 0;
  row_end_ = kMemoryRows - 1;
  column_ = row_ = 0;
  pixel_fill_ = 0;
  changed_ = true;
}

void Jd9853Model::set_reset_line(bool high, uint64_t now_us) {
  if (high == reset_line_high_) return;
  reset_line_high_ = high;
  // Defaults come back on the rising edge only. While the line is low the old register values
  // remain, but transfer() drops bytes and visible() gives black.
  if (high) {
    reset_registers();
    reset_released_us_ = now_us;
  }
  changed_ = true;
}

void Jd9853Model::set_backlight(bool on) {
  if (on != backlight_) changed_ = true;
  backlight_ = on;
}

void Jd9853Model::transfer(bool dc, const uint8_t* bytes, size_t count, uint64_t now_us,
                           std::vector<std::string>* errors) {
  // Bytes sent during reset vanish without an error entry.
  if (!reset_line_high_) return;
  for (size_t i = 0; i < count; ++i) {
    if (dc) {
      parameter(bytes[i], errors);
    } else {
      command(bytes[i], now_us, errors);
    }
  }
}

void Jd9853Model::command(uint8_t cmd, uint64_t now_us, std::vector<std::string>* errors) {
  // With the reset released at 1000 us, a command at 5999 is refused and one at 6000 is taken.
  // Clearing current_ makes the refused command's parameters errors too, rather than parameters of
  // an earlier command.
  if (now_us < reset_released_us_ + kResetRecoveryUs) {
    errors->push_back("display command " + hex(cmd) + " ignored: sent within 5 ms of the reset");
    current_ = -1;
    return;
  }
  current_ = cmd;
  // Parameters start afresh with each command, so reg() gives those of its latest use. A
  // half-received pixel is dropped as well.
  registers_[cmd].clear();
  pixel_fill_ = 0;
  switch (cmd) {
    case kSoftwareReset:
      // This also sets current_ back to -1, so a data byte straight after a software reset is
      // reported as having no command.
      reset_registers();
      break;
    case kEnterSleepMode:
    case kExitSleepMode:
      sleeping_ = cmd == kEnterSleepMode;
      changed_ = true;
      break;
    case kExitInvertMode:
    case kEnterInvertMode:
      inverted_ = cmd == kEnterInvertMode;
      changed_ = true;
      break;
    case kSetDisplayOff:
    case kSetDisplayOn:
      display_on_ = cmd == kSetDisplayOn;
      changed_ = true;
      break;
    case kWriteMemoryStart:
      // Only this command rewinds the counter to the window's start; kWriteMemoryContinue carries
      // on from where the counter stands.
      column_ = column_start_;
      row_ = row_start_;
      break;
    default:
      break;
  }
}

void Jd9853Model::parameter(uint8_t byte, std::vector<std::string>* errors) {
  if (current_ < 0) {
    errors->push_back("display data byte " + hex(byte) + " with no command before it");
    return;
  }
  const auto cmd = static_cast<uint8_t>(current_);
  if (cmd == kWriteMemoryStart || cmd == kWriteMemoryContinue) {
    // The default 0x66 masks to 6, so a pixel takes three bytes; 0x05 gives 5 and takes two.
    const uint8_t format = pixel_format_ & kFormatMask;
    const size_t bytes_per_pixel = format == kFormat18 ? 3 : 2;
    if (format != kFormat16 && format != kFormat18) {
      errors->push_back("pixel data in unsupported pixel format " + hex(pixel_format_));
      return;
    }
    // The fill count outlives the call, so a pixel may be split across two transfers.
    pixel_bytes_[pixel_fill_++] = byte;
    if (pixel_fill_ < bytes_per_pixel) return;
    pixel_fill_ = 0;
    write_pixel(bytes_per_pixel == 3 ? lcd_rgb565(pixel_bytes_[0], pixel_bytes_[1], pixel_bytes_[2])
                                     : static_cast<uint16_t>((pixel_bytes_[0] << 8) | pixel_bytes_[1]));
    return;
  }
  std::vector<uint8_t>& params = registers_[cmd];
  params.push_back(byte);
  // Addresses arrive high byte first: 0x01, 0x3F is 319.
  const auto word = [&params](size_t at) { return static_cast<uint16_t>((params[at] << 8) | params[at + 1]); };
  // Acts once, as the fourth byte arrives; until then the old window stays in force, and later
  // bytes are stored without effect. The counter does not move until the next kWriteMemoryStart.
  if (cmd == kSetColumnAddress && params.size() == 4) {
    column_start_ = word(0);
    column_end_ = word(2);
    if (column_start_ > column_end_) errors->push_back("column address start after end");
  } else if (cmd == kSetPageAddress && params.size() == 4) {
    row_start_ = word(0);
    row_end_ = word(2);
    if (row_start_ > row_end_) errors->push_back("page address start after end");
  } else if (cmd == kSetPixelFormat && params.size() == 1) {
    pixel_format_ = byte;
  } else if (cmd == kSetAddressMode && params.size() == 1) {
    address_mode_ = byte;
    changed_ = true;
  }
}

void Jd9853Model::write_pixel(uint16_t color) {
  int column = column_;
  int row = row_;
  // The exchange comes before the mirroring, so the two order bits flip the memory's own columns
  // and rows, not the counter's. They apply as pixels are written: changing them leaves the stored
  // picture as it is.
  if (address_mode_ & kRowColumnExchange) std::swap(column, row);
  if (address_mode_ & kColumnOrder) column = kMemoryColumns - 1 - column;
  if (address_mode_ & kRowOrder) row = kMemoryRows - 1 - row;
  // Writes beyond the memory are lost, as on the controller, while the counter walks on.
  if (column >= 0 && column < kMemoryColumns && row >= 0 && row < kMemoryRows) {
    memory_[static_cast<size_t>(row) * kMemoryColumns + static_cast<size_t>(column)] = color;
    // Memory columns outside the panel's part cannot be seen, so writing them does not call for a
    // new picture.
    if (column >= kPanelFirstColumn && column < kPanelFirstColumn + kPanelColumns && row < kPanelRows) changed_ = true;
  }
  // The counter runs along columns first and wraps within the window. With columns 10 to 12 and
  // rows 5 to 6, (12, 5) is followed by (10, 6), and (12, 6) by (10, 5).
  if (column_ == column_end_) {
    column_ = column_start_;
    row_ = row_ == row_end_ ? row_start_ : static_cast<uint16_t>(row_ + 1);
  } else {
    column_ = static_cast<uint16_t>(column_ + 1);
  }
}

DisplayState Jd9853Model::state() const {
  return {!reset_line_high_, sleeping_, display_on_, inverted_, pixel_format_, address_mode_};
}

uint16_t Jd9853Model::memory(int column, int row) const {
  if (column < 0 || column >= kMemoryColumns || row < 0 || row >= kMemoryRows) return 0;
  return memory_[static_cast<size_t>(row) * kMemoryColumns + static_cast<size_t>(column)];
}

uint16_t Jd9853Model::visible(int x, int y) const {
  // Any one of these leaves the panel black, whatever the memory holds.
  if (!reset_line_high_ || sleeping_ || !display_on_ || !backlight_) return 0;
  uint16_t c = memory(x + kPanelFirstColumn, y);
  // This IPS panel is normally black: it shows the memory's true colours only with inversion on.
  if (!inverted_) c = static_cast<uint16_t>(~c);
  // Unlike the mirroring bits, the colour order is applied on reading, so changing it recolours
  // the whole picture at once.
  if (address_mode_ & kBgrOrder) c = swap_red_blue(c);
  return c;
}

void Jd9853Model::render(std::vector<uint16_t>* panel) const {
  panel->resize(static_cast<size_t>(kPanelColumns) * kPanelRows);
  for (int y = 0; y < kPanelRows; ++y) {
    for (int x = 0; x < kPanelColumns; ++x) (*panel)[static_cast<size_t>(y) * kPanelColumns + x] = visible(x, y);
  }
}

bool Jd9853Model::take_changed() {
  // Reading clears the flag, so a second caller would miss the change.
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace lcd_sim
