/*
 * Turns driver operations into D/C line levels and SPI transfers, and keeps the record of what the
 * controller and panel hold. A window is opened with its column range, row range and memory write
 * command, in that order, and the pixel bytes then follow. One shared state remembers the last
 * ranges sent and the picture, which lets later operations skip what is already in place. The
 * functions take no lock themselves, so the caller holds a BusLock from the first command to the
 * last state update.
 */
#include "jd9853_bus.h"

#include "DEV_Config.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace jd9853_internal {
namespace {

constexpr uint8_t kSetColumnAddress = 0x2A;  // CASET
constexpr uint8_t kSetPageAddress = 0x2B;    // RASET
constexpr uint8_t kWriteMemoryStart = 0x2C;  // RAMWR

// The parameters of CASET and RASET: first and last address, high byte first.
std::array<uint8_t, 4> range_bytes(uint16_t start, uint16_t end) {
  // Row 319 is 0x013F and goes as 0x01, 0x3F.
  return {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(end >> 8),
          static_cast<uint8_t>(end & 0xFF)};
}

void write_range(uint8_t cmd, uint16_t start, uint16_t end) {
  const std::array<uint8_t, 4> bytes = range_bytes(start, end);
  write_cmd(cmd);
  write_bytes(bytes.data(), bytes.size());
}

void send_columns(PanelState &p, uint16_t start, uint16_t end) {
  write_range(kSetColumnAddress, start, end);
  p.columns_known = true;
  p.columns[0] = start;
  p.columns[1] = end;
}

void send_rows(PanelState &p, uint16_t start, uint16_t end) {
  write_range(kSetPageAddress, start, end);
  p.rows_known = true;
  p.rows[0] = start;
  p.rows[1] = end;
}

// Panel column 171 becomes 205. The sum is cut to 16 bits, so 65530 wraps to 28; panel_written
// checks for that.
uint16_t controller_column(uint16_t x) { return static_cast<uint16_t>(x + JD9853_COLUMN_OFFSET); }

}  // namespace

void write_cmd(uint8_t cmd) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 0);
  DEV_SPI_WriteByte(cmd);
}

void write_byte(uint8_t data) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 1);
  DEV_SPI_WriteByte(data);
}

void write_bytes(const uint8_t *data, uint32_t length) {
  DEV_Digital_Write(PIN_DISPLAY_DC, 1);
  DEV_SPI_Write_nByte(data, length);
}

size_t pixel_chunk_bytes() {
  // Rounding down comes after the limit: 4097 gives 4096. The floor of 2 keeps the loops in
  // write_cells advancing even for a limit of 0 or 1.
  return std::max<size_t>(2, std::min<size_t>(DEV_SPI_Max_Transfer(), kScratchBytes) & ~size_t{1});
}

size_t write_cells(const uint16_t *cells, size_t stride, size_t width, size_t rows) {
  const size_t chunk = pixel_chunk_bytes();
  DEV_Digital_Write(PIN_DISPLAY_DC, 1);
  size_t sent = 0;
  const auto send = [&](const uint8_t *bytes, size_t count) {
    const uint32_t went = DEV_SPI_Write_Block(bytes, static_cast<uint32_t>(count));
    sent += went;
    // A short transfer still adds what went, then ends the sending, so the returned count is where
    // the pixels stopped.
    return went == count;
  };
  // A canvas cell holds the colour with its bytes exchanged, so on a little-endian machine its bytes
  // in memory are already the wire's, high byte first: rows that follow each other in memory go as
  // they lie, in the same pieces a copy would make.
  if constexpr (std::endian::native == std::endian::little) {
    // A single row is contiguous whatever the stride.
    if (stride == width || rows == 1) {
      const auto *bytes = reinterpret_cast<const uint8_t *>(cells);
      const size_t total = 2 * width * rows;
      for (size_t done = 0; done < total; done += chunk) {
        if (!send(bytes + done, std::min(chunk, total - done))) return sent;
      }
      return sent;
    }
  }
  // Guarded by the bus lock; never destroyed, as a worker thread may still send while the process exits.
  static std::vector<uint8_t> &scratch = *new std::vector<uint8_t>();
  if (scratch.size() < chunk) scratch.resize(chunk);
  size_t filled = 0;
  for (size_t row = 0; row < rows; ++row) {
    const uint16_t *cell = cells + row * stride;
    for (size_t x = 0; x < width;) {
      // A row may be split between pieces. With 4096-byte pieces and 172-cell rows, eleven rows
      // fill 3784 bytes, the twelfth gives 156 cells to this piece and its other 16 to the next.
      // Both sizes are even and a full buffer is emptied at once, so count is at least 1.
      const size_t count = std::min(width - x, (chunk - filled) / 2);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(scratch.data() + filled, cell + x, 2 * count);
      } else {
        for (size_t i = 0; i < count; ++i) {
          const uint16_t pixel = swap_uint16(cell[x + i]);
          scratch[filled + 2 * i] = static_cast<uint8_t>(pixel >> 8);
          scratch[filled + 2 * i + 1] = static_cast<uint8_t>(pixel & 0xFF);
        }
      }
      filled += 2 * count;
      x += count;
      if (filled == chunk) {
        const bool all = send(scratch.data(), filled);
        filled = 0;
        if (!all) return sent;
      }
    }
  }
  if (filled != 0) send(scratch.data(), filled);
  return sent;
}

BusLock::BusLock() { DEV_SPI_Lock(); }
BusLock::~BusLock() { DEV_SPI_Unlock(); }

PanelState &panel() {
  static PanelState state;
  return state;
}

void forget_panel() {
  PanelState &p = panel();
  // The stored cells and ranges stay as they are; readers must test the flags first.
  p.picture_known = p.columns_known = p.rows_known = false;
}

void set_window(const Window &w) {
  PanelState &p = panel();
  send_columns(p, controller_column(w.x_start), controller_column(w.x_end));
  send_rows(p, w.y_start, w.y_end);
  write_cmd(kWriteMemoryStart);
}

bool open_window(const Window &w) {
  PanelState &p = panel();
  const auto sent = [](uint8_t dc, const uint8_t *bytes, uint32_t count) {
    DEV_Digital_Write(PIN_DISPLAY_DC, dc);
    return DEV_SPI_Write_Block(bytes, count) == count;
  };
  const auto range = [&](uint8_t cmd, uint16_t start, uint16_t end) {
    const std::array<uint8_t, 4> bytes = range_bytes(start, end);
    // A refused command stops here, so its parameters are not sent.
    return sent(0, &cmd, 1) && sent(1, bytes.data(), bytes.size());
  };
  const uint16_t first = controller_column(w.x_start), last = controller_column(w.x_end);
  bool ok = true;
  if (!p.columns_known || p.columns[0] != first || p.columns[1] != last) {
    ok = range(kSetColumnAddress, first, last);
    // Stored even after a refusal, which does no harm because the flag then stays false.
    p.columns[0] = first;
    p.columns[1] = last;
    p.columns_known = ok;
  }
  if (ok && (!p.rows_known || p.rows[0] != w.y_start || p.rows[1] != w.y_end)) {
    ok = range(kSetPageAddress, w.y_start, w.y_end);
    p.rows[0] = w.y_start;
    p.rows[1] = w.y_end;
    p.rows_known = ok;
  }
  const uint8_t memory_write = kWriteMemoryStart;
  ok = ok && sent(0, &memory_write, 1);
  // A refused memory write also drops both ranges, so the next window sends them in full.
  if (!ok) p.columns_known = p.rows_known = false;
  return ok;
}

void panel_written(const Window &w, size_t pixels, const uint16_t *cells, uint16_t fill) {
  PanelState &p = panel();
  const uint32_t first_column = controller_column(w.x_start);
  const uint32_t last_column = controller_column(w.x_end);
  // The second column test catches a wrapped end: columns 0 to 65530 become 34 to 28.
  if (w.x_end < w.x_start || w.y_end < w.y_start || last_column < first_column || last_column >= kMemoryColumns ||
      w.y_end >= kMemoryRows) {
    // The controller's address counter would go where the driver does not follow it.
    p.picture_known = false;
    return;
  }
  const size_t width = size_t{w.x_end} - w.x_start + 1u;
  const size_t rows = size_t{w.y_end} - w.y_start + 1u;
  // Whole rows only: 400 pixels in a window 172 wide and 10 high give 2 rows and a rest of 56.
  const size_t height = std::min(pixels / width, rows);
  const size_t rest = height < rows ? pixels - height * width : 0;  // a last row not filled to its end
  if (!p.picture_known) {
    // Only a window that covers the whole panel tells the whole picture.
    const bool covers = w.x_start == 0 && w.y_start == 0 && w.x_end >= JD9853_WIDTH - 1 && height >= JD9853_HEIGHT;
    if (!covers) return;
    p.picture_known = true;
  }
  const size_t x_end = std::min<size_t>(w.x_end, JD9853_WIDTH - 1u);
  // The extra pass at row == height records the partial row; when all rows were filled, rest is 0
  // and it copies nothing.
  for (size_t row = 0; row <= height && w.y_start + row < JD9853_HEIGHT; ++row) {
    const size_t count = row < height ? width : rest;
    const size_t y = w.y_start + row;
    // Cells right of the panel are dropped: columns 160 to 200 keep 12 of 41. The test avoids an
    // unsigned underflow when the window starts beyond the panel.
    const size_t n = w.x_start <= x_end ? std::min(count, x_end + 1 - w.x_start) : 0;
    uint16_t *target = p.picture.data() + y * JD9853_WIDTH + w.x_start;
    if (cells) {
      // The source is packed at the window's full width, so it steps by width even where fewer
      // cells are kept.
      std::copy_n(cells + row * width, n, target);
    } else {
      std::fill_n(target, n, fill);
    }
  }
}

void panel_filled(uint16_t fill) {
  PanelState &p = panel();
  // Makes the picture known whatever was known before, and leaves the recorded ranges alone.
  p.picture.fill(fill);
  p.picture_known = true;
}

}  // namespace jd9853_internal
