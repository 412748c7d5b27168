// Sending only what changed: the canvas against the driver's copy of the panel, cut into the windows
// that cost the wire least.
#include "jd9853.h"
#include "jd9853_bus.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using jd9853_internal::BusLock;
using jd9853_internal::kPanelPixels;
using jd9853_internal::PanelState;
using jd9853_internal::Window;

// Bus cost in bit times of the SPI clock. Between two spidev transfers a Pi leaves 10 to 19 us
// (ioctl, DMA set-up, chip select): 15 us is 536 bit times at the 35.7 MHz a Pi 4 delivers. Choices
// are made at that figure; a plan is only taken over the whole frame when it is cheaper at both ends
// of the range, 10 us on a Pi 4 and 19 us at a Pi 3's 40 MHz, so it is cheaper at every gap between.
constexpr uint64_t kBitsPerByte = 8;
constexpr uint64_t kTransferGapBits = 536;
constexpr uint64_t kShortestGapBits = 357;
constexpr uint64_t kLongestGapBits = 760;
// The D/C line is written before every transfer (0.1 us).
constexpr uint64_t kPinWriteBits = 4;

// One range command (CASET or RASET): the command byte, then its four parameter bytes.
constexpr uint64_t kRangeBytes = 5, kRangeTransfers = 2, kRangePinWrites = 2;
// The memory write command, and the D/C write before the pixel data.
constexpr uint64_t kMemoryWriteBytes = 1, kMemoryWriteTransfers = 1, kMemoryWritePinWrites = 2;

constexpr size_t kWidth = JD9853_WIDTH;
constexpr size_t kHeight = JD9853_HEIGHT;

struct Traffic {
  uint64_t bytes = 0, transfers = 0, pin_writes = 0;

  constexpr Traffic &operator+=(const Traffic &t) {
    bytes += t.bytes;
    transfers += t.transfers;
    pin_writes += t.pin_writes;
    return *this;
  }
  constexpr uint64_t cost(uint64_t gap_bits) const { return kBitsPerByte * bytes + gap_bits * transfers + kPinWriteBits * pin_writes; }
};

// One window of `pixels` pixels, with `ranges` of its two range commands sent (0 to 2).
constexpr Traffic window_traffic(size_t pixels, uint64_t ranges, size_t chunk) {
  const uint64_t data = 2 * uint64_t{pixels};
  return {ranges * kRangeBytes + kMemoryWriteBytes + data,
          ranges * kRangeTransfers + kMemoryWriteTransfers + (data + chunk - 1) / chunk,
          ranges * kRangePinWrites + kMemoryWritePinWrites};
}

// Changed pixels of one row, as runs [first, last] joined where sending the gap is cheaper than
// opening a window for the next run.
struct Row {
  std::vector<std::pair<uint16_t, uint16_t>> runs;
  bool changed() const { return !runs.empty(); }
  uint16_t first() const { return runs.front().first; }
  uint16_t last() const { return runs.back().second; }
};

// Gaps up to this many pixels go along with their row: a window on the same rows costs its column
// range, its memory write and a data transfer of its own.
constexpr size_t join_gap() {
  Traffic extra = window_traffic(0, 1, 1);
  ++extra.transfers;
  return static_cast<size_t>(extra.cost(kTransferGapBits) / (2 * kBitsPerByte));
}

// The cells of a row compared four at a time: one bit per cell in a 64-bit word (bit 15 of each
// 16-bit lane, lanes in memory order) set where `cells` and `shown` differ.
constexpr size_t kLanes = sizeof(uint64_t) / sizeof(uint16_t);
constexpr uint64_t kLaneLow = 0x7FFF7FFF7FFF7FFFu, kLaneHigh = 0x8000800080008000u;

uint64_t differing_lanes(const uint16_t *cells, const uint16_t *shown) {
  uint64_t a = 0, b = 0;
  std::memcpy(&a, cells, sizeof a);
  std::memcpy(&b, shown, sizeof b);
  const uint64_t d = a ^ b;
  return (((d & kLaneLow) + kLaneLow) | d) & kLaneHigh;
}

// The lane of the first bit set, lanes in memory order.
size_t first_lane(uint64_t lanes) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(lanes)) / 16;
  } else {
    return static_cast<size_t>(std::countl_zero(lanes)) / 16;
  }
}

// The first x from `x` on where the cells differ (`want_differ`) or agree, or kWidth.
size_t next_cell(const uint16_t *cells, const uint16_t *shown, size_t x, bool want_differ) {
  while (x + kLanes <= kWidth) {
    uint64_t lanes = differing_lanes(cells + x, shown + x);
    if (!want_differ) lanes ^= kLaneHigh;
    if (lanes != 0) return x + first_lane(lanes);
    x += kLanes;
  }
  while (x < kWidth && (cells[x] != shown[x]) != want_differ) ++x;
  return x;
}

void find_runs(const uint16_t *cells, const uint16_t *shown, size_t gap, Row *row) {
  row->runs.clear();
  if (std::memcmp(cells, shown, kWidth * sizeof *cells) == 0) return;
  for (size_t x = next_cell(cells, shown, 0, true); x < kWidth; x = next_cell(cells, shown, x, true)) {
    const size_t end = next_cell(cells, shown, x, false) - 1;
    if (!row->runs.empty() && x - row->runs.back().second - 1 <= gap) {
      row->runs.back().second = static_cast<uint16_t>(end);
    } else {
      row->runs.emplace_back(static_cast<uint16_t>(x), static_cast<uint16_t>(end));
    }
    x = end + 1;
  }
}

// The cheapest cover of the changed rows by windows, top to bottom: a rectangle over rows i to j
// with the columns of all their changes, or, for a row on its own, a window per run.
std::vector<Window> plan(const std::array<Row, kHeight> &rows, size_t chunk) {
  constexpr uint64_t kNone = UINT64_MAX;
  // Indexed by the row after a piece's last (0 to kHeight): the cheapest cover of the rows above,
  // where its last piece starts (kRowApart: that row alone, a window per run), and its columns.
  constexpr size_t kEnds = kHeight + 1;
  constexpr size_t kRowApart = kEnds;
  std::array<uint64_t, kEnds> best{};
  std::array<size_t, kEnds> from{};
  std::array<std::pair<uint16_t, uint16_t>, kEnds> columns{};
  // The changed rows so far, top to bottom (a rectangle can only start at one of them), the cells
  // of the runs above each, and the columns of all their changes.
  std::array<uint16_t, kHeight> changed{};
  std::array<size_t, kHeight> cells_above{};
  size_t changed_count = 0, run_cells = 0;
  uint16_t all_first = kWidth, all_last = 0;
  // Any cover of the rows above a rectangle start below the first changed row has a window of its
  // own, with both ranges, besides the rectangle.
  const Traffic another_window = window_traffic(0, 2, chunk);
  for (size_t end = 1; end <= kHeight; ++end) {
    const Row &last = rows[end - 1];
    if (!last.changed()) {
      best[end] = best[end - 1];
      from[end] = end;  // nothing to send
      continue;
    }
    cells_above[changed_count] = run_cells;
    changed[changed_count++] = static_cast<uint16_t>(end - 1);
    for (const auto &[first, run_end] : last.runs) run_cells += run_end - first + 1u;
    all_first = std::min(all_first, last.first());
    all_last = std::max(all_last, last.last());
    // The rectangle from the first changed row, the bound that lets most starts go untried.
    const size_t top = changed[0];
    const uint64_t from_top = best[top] + window_traffic((size_t{all_last} - all_first + 1) * (end - top), 2, chunk).cost(kTransferGapBits);
    best[end] = kNone;
    uint16_t first_column = last.first(), last_column = last.last();
    const auto consider = [&](size_t start, size_t pixels) {
      const uint64_t cost = best[start] + window_traffic(pixels, 2, chunk).cost(kTransferGapBits);
      if (cost < best[end]) {
        best[end] = cost;
        from[end] = start;
        columns[end] = {first_column, last_column};
      }
    };
    for (size_t i = changed_count; i-- > 0;) {
      const size_t start = changed[i];
      const Row &row = rows[start];
      first_column = std::min(first_column, row.first());
      last_column = std::max(last_column, row.last());
      const size_t width = size_t{last_column} - first_column + 1;
      consider(start, width * (end - start));
      if (i < 2) continue;
      // Every start between the first changed row and this one sends at least the run cells above
      // it and this rectangle's columns from it down, in two windows or more: none does better than
      // this bound, so when the bound cannot win, only the first changed row is left to try.
      Traffic bound = window_traffic(cells_above[i] + width * (end - start), 2, chunk);
      bound += another_window;
      const uint64_t least = bound.cost(kTransferGapBits);
      if (least >= best[end] || least > from_top) {
        first_column = all_first;
        last_column = all_last;
        consider(top, (size_t{all_last} - all_first + 1) * (end - top));
        break;
      }
    }
    if (last.runs.size() > 1) {
      // The row range goes once, with the first run; every later run sets its columns only.
      Traffic apart;
      for (const auto &[first, run_end] : last.runs) {
        apart += window_traffic(run_end - first + 1u, apart.bytes == 0 ? 2 : 1, chunk);
      }
      const uint64_t cost = best[end - 1] + apart.cost(kTransferGapBits);
      if (cost < best[end]) {
        best[end] = cost;
        from[end] = kRowApart;
      }
    }
  }
  std::vector<Window> windows;
  for (size_t end = kHeight; end > 0;) {
    const size_t start = from[end];
    if (start == end) {
      --end;
    } else if (start == kRowApart) {
      const auto &runs = rows[end - 1].runs;
      for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto y = static_cast<uint16_t>(end - 1);
        windows.push_back({run->first, y, run->second, y});
      }
      --end;
    } else {
      windows.push_back({columns[end].first, static_cast<uint16_t>(start), columns[end].second, static_cast<uint16_t>(end - 1)});
      end = start;
    }
  }
  std::reverse(windows.begin(), windows.end());
  return windows;
}

// What `windows` cost sent in order from the controller's present ranges.
Traffic plan_traffic(const std::vector<Window> &windows, const PanelState &panel, size_t chunk) {
  Traffic total;
  bool columns_known = panel.columns_known, rows_known = panel.rows_known;
  std::pair<uint16_t, uint16_t> columns{panel.columns[0], panel.columns[1]}, rows{panel.rows[0], panel.rows[1]};
  for (const Window &w : windows) {
    const std::pair<uint16_t, uint16_t> c{w.x_start + JD9853_COLUMN_OFFSET, w.x_end + JD9853_COLUMN_OFFSET};
    const std::pair<uint16_t, uint16_t> r{w.y_start, w.y_end};
    const uint64_t ranges = uint64_t{!columns_known || columns != c} + uint64_t{!rows_known || rows != r};
    total += window_traffic((size_t{w.x_end} - w.x_start + 1) * (size_t{w.y_end} - w.y_start + 1), ranges, chunk);
    columns_known = rows_known = true;
    columns = c;
    rows = r;
  }
  return total;
}

// Sends one window of the canvas and records what of it reached the panel. Returns the pixel bytes sent.
size_t send(const Window &w, const uint16_t *cells) {
  PanelState &panel = jd9853_internal::panel();
  const size_t width = size_t{w.x_end} - w.x_start + 1;
  const size_t height = size_t{w.y_end} - w.y_start + 1;
  const uint16_t *origin = cells + size_t{w.y_start} * kWidth + w.x_start;
  if (!jd9853_internal::open_window(w)) return 0;
  const size_t sent = jd9853_internal::write_cells(origin, kWidth, width, height);
  const size_t pixels = sent / 2;
  for (size_t row = 0; row * width < pixels; ++row) {
    const size_t count = std::min(width, pixels - row * width);
    std::copy_n(origin + row * kWidth, count, panel.picture.begin() + static_cast<std::ptrdiff_t>((w.y_start + row) * kWidth + w.x_start));
  }
  return sent;
}

}  // namespace

namespace jd9853_internal {

std::vector<Window> plan_changed(const uint16_t *cells, const PanelState &panel, size_t chunk) {
  const Window whole{0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1};
  if (!panel.picture_known) return {whole};
  // Guarded by the bus lock, kept for its runs' memory; never destroyed (see write_cells).
  static std::array<Row, kHeight> &rows = *new std::array<Row, kHeight>();
  for (size_t y = 0; y < kHeight; ++y) {
    find_runs(cells + y * kWidth, panel.picture.data() + y * kWidth, join_gap(), &rows[y]);
  }
  std::vector<Window> windows = plan(rows, chunk);
  const Traffic planned = plan_traffic(windows, panel, chunk);
  const Traffic full = plan_traffic({whole}, panel, chunk);
  if (planned.cost(kShortestGapBits) > full.cost(kShortestGapBits) || planned.cost(kLongestGapBits) > full.cost(kLongestGapBits)) {
    return {whole};
  }
  return windows;
}

}  // namespace jd9853_internal

uint32_t jd9853_flush_changed(const uint16_t *cells) {
  if (cells == nullptr) return 0;
  const BusLock lock;
  PanelState &panel = jd9853_internal::panel();
  const std::vector<Window> windows = jd9853_internal::plan_changed(cells, panel, jd9853_internal::pixel_chunk_bytes());
  const bool was_known = panel.picture_known;
  size_t sent = 0;
  for (const Window &w : windows) {
    const size_t went = send(w, cells);
    sent += went;
    if (went != 2 * (size_t{w.x_end} - w.x_start + 1) * (size_t{w.y_end} - w.y_start + 1)) break;
  }
  // A picture sent whole is known from now on; one that did not get through whole leaves what was known.
  if (!was_known) panel.picture_known = sent == 2 * kPanelPixels;
  return static_cast<uint32_t>(sent);
}
