// The change planner against a plain reference planner on random frame pairs: the same windows, in
// the same order, for every kind of change and transfer size. The reference compares cell by cell
// and tries every rectangle start, as the planner did before it learned to skip.
#include "jd9853_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using jd9853_internal::PanelState;
using jd9853_internal::Window;

constexpr size_t kW = JD9853_WIDTH, kH = JD9853_HEIGHT;

// Bus cost in bit times: bytes, transfers and D/C writes priced at a transfer gap of `gap` bit times.
struct Cost {
  uint64_t bytes = 0, transfers = 0, pins = 0;
  // Eight bit times per byte, one gap per transfer and four per D/C write, so a small window's
  // price is mostly gaps.
  uint64_t at(uint64_t gap) const { return 8 * bytes + gap * transfers + 4 * pins; }
};

// A range command is one command byte and four parameter bytes in two transfers; the memory write
// adds its command byte and the pixel data, cut into chunks rounded up. Ten pixels with two ranges
// and chunk 4096 give 31 bytes, 6 transfers and 6 pin writes: 248 + 3216 + 24 = 3488 bit times at
// gap 536.
Cost window_cost(size_t pixels, uint64_t ranges, size_t chunk) {
  const uint64_t data = 2 * pixels;
  return {5 * ranges + 1 + data, 2 * ranges + 1 + (data + chunk - 1) / chunk, 2 * ranges + 2};
}

using Runs = std::vector<std::pair<size_t, size_t>>;

// Splits each row into runs of changed cells, finds the cheapest cover of the rows from the top
// down, walks the choices back into windows, then weighs the result against one whole frame.
// Identical pictures yield an empty list.
std::vector<Window> reference_plan(const uint16_t* cells, const PanelState& panel, size_t chunk) {
  constexpr uint64_t kGap = 536;
  const Window whole{0, 0, kW - 1, kH - 1};
  if (!panel.picture_known) return {whole};
  // The price of opening another window in the same row: one column range, the write command and,
  // added by hand because zero pixels count none, a data transfer. That is 48 + 2144 + 16 = 2208
  // bit times, or 138 pixels of 16 bits.
  Cost gap_cost = window_cost(0, 1, 1);
  ++gap_cost.transfers;
  const size_t join = gap_cost.at(kGap) / 16;
  std::vector<Runs> rows(kH);
  for (size_t y = 0; y < kH; ++y) {
    for (size_t x = 0; x < kW; ++x) {
      if (cells[y * kW + x] == panel.picture[y * kW + x]) continue;
      // Changes at columns 0 and 139 have 138 unchanged cells between them and become one run; at
      // 0 and 140 they stay two.
      if (!rows[y].empty() && x - rows[y].back().second - 1 <= join) {
        rows[y].back().second = x;
      } else {
        rows[y].emplace_back(x, x);
      }
    }
  }
  // best[e]: the cheapest cover of rows 0..e-1; how[e]: the start of its last rectangle, e for no
  // change, kH + 1 for row e - 1 sent a window per run.
  std::vector<uint64_t> best(kH + 1, 0);
  std::vector<size_t> how(kH + 1);
  // First and last column of the rectangle ending at row e - 1; read back only where how[e] is a
  // rectangle's start.
  std::vector<std::pair<size_t, size_t>> span(kH + 1);
  for (size_t e = 1; e <= kH; ++e) {
    how[e] = e;
    best[e] = best[e - 1];
    if (rows[e - 1].empty()) continue;
    // A changed row has to be sent, so the free carry-over from best[e - 1] must not stay in the
    // running.
    best[e] = UINT64_MAX;
    size_t lo = kW, hi = 0;
    // Grows the rectangle upwards while lo and hi widen to take in every changed cell. Starts on
    // unchanged rows are skipped, since they only add pixels, and on equal cost the latest start
    // wins.
    for (size_t s = e; s-- > 0;) {
      if (rows[s].empty()) continue;
      lo = std::min(lo, rows[s].front().first);
      hi = std::max(hi, rows[s].back().second);
      const uint64_t c = best[s] + window_cost((hi - lo + 1) * (e - s), 2, chunk).at(kGap);
      if (c < best[e]) best[e] = c, how[e] = s, span[e] = {lo, hi};
    }
    if (rows[e - 1].size() > 1) {
      Cost apart;
      for (const auto& [a, b] : rows[e - 1]) {
        // Only the row's first run pays for both ranges; the others keep the row range. A priced
        // window has at least one byte, so zero bytes marks the first.
        const Cost w = window_cost(b - a + 1, apart.bytes == 0 ? 2 : 1, chunk);
        apart = {apart.bytes + w.bytes, apart.transfers + w.transfers, apart.pins + w.pins};
      }
      if (best[e - 1] + apart.at(kGap) < best[e]) best[e] = best[e - 1] + apart.at(kGap), how[e] = kH + 1;
    }
  }
  std::vector<Window> windows;
  for (size_t e = kH; e > 0;) {
    const auto y = static_cast<uint16_t>(e - 1);
    if (how[e] == e) {
      --e;
    } else if (how[e] == kH + 1) {
      // Pushed right to left, because the final reverse turns the whole list round and the runs
      // must come out left to right.
      for (auto r = rows[y].rbegin(); r != rows[y].rend(); ++r) windows.push_back({uint16_t(r->first), y, uint16_t(r->second), y});
      --e;
    } else {
      windows.push_back({uint16_t(span[e].first), uint16_t(how[e]), uint16_t(span[e].second), y});
      e = how[e];
    }
  }
  std::reverse(windows.begin(), windows.end());
  // Sent in order from the controller's present ranges, against the whole frame at both ends of the
  // gap range.
  const auto traffic = [&](const std::vector<Window>& ws) {
    Cost total;
    bool known = panel.columns_known && panel.rows_known;
    uint16_t c0 = panel.columns[0], c1 = panel.columns[1], r0 = panel.rows[0], r1 = panel.rows[1];
    bool columns_known = panel.columns_known, rows_known = panel.rows_known;
    for (const Window& w : ws) {
      const auto x0 = uint16_t(w.x_start + JD9853_COLUMN_OFFSET), x1 = uint16_t(w.x_end + JD9853_COLUMN_OFFSET);
      // A range is priced only if the controller's is unknown or differs, unlike the cover above,
      // which charges two per rectangle.
      const uint64_t ranges = uint64_t{!columns_known || c0 != x0 || c1 != x1} + uint64_t{!rows_known || r0 != w.y_start || r1 != w.y_end};
      const Cost c = window_cost(size_t(w.x_end - w.x_start + 1) * size_t(w.y_end - w.y_start + 1), ranges, chunk);
      total = {total.bytes + c.bytes, total.transfers + c.transfers, total.pins + c.pins};
      columns_known = rows_known = known = true;
      c0 = x0, c1 = x1, r0 = w.y_start, r1 = w.y_end;
    }
    return total;
  };
  const Cost planned = traffic(windows), full = traffic({whole});
  // Cost is linear in the gap, so a plan no dearer at both ends is no dearer anywhere between. A
  // tie keeps the windows.
  if (planned.at(357) > full.at(357) || planned.at(760) > full.at(760)) return {whole};
  return windows;
}

std::string text(const std::vector<Window>& ws) {
  std::string s;
  for (const Window& w : ws) s += "(" + std::to_string(w.x_start) + "," + std::to_string(w.y_start) + ")-(" + std::to_string(w.x_end) + "," + std::to_string(w.y_end) + ") ";
  return s;
}

TEST(ChangePlanner, ChoosesTheReferenceWindowsOnRandomFramePairs) {
  // The fixed seed and plain remainder draw the same frames on every run, so a failure repeats.
  std::mt19937 random(26);
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  // Ways a frame changes: each marks cells to change in the panel's picture.
  struct Kind {
    const char* name;
    std::function<bool(size_t x, size_t y)> changed;
  };
  // The kinds hold these by reference and see each round's new values.
  size_t bx = 0, by = 0, bw = 1, bh = 1, density = 1, stripe = 1;
  std::vector<size_t> column_of_row(kH);
  const Kind kinds[] = {
      {"a block", [&](size_t x, size_t y) { return x >= bx && x < bx + bw && y >= by && y < by + bh; }},
      {"two blocks", [&](size_t x, size_t y) { return (x >= bx && x < bx + bw && y >= by && y < by + bh) || (x + bx < bw && y + by < bh); }},
      {"noise", [&](size_t, size_t) { return pick(100) < density; }},
      {"stripes", [&](size_t, size_t y) { return y % stripe == 0; }},
      {"a pixel a row", [&](size_t x, size_t y) { return x == column_of_row[y]; }},
      {"everything", [](size_t, size_t) { return true; }},
  };
  for (const size_t chunk : {size_t{4096}, size_t{64}, size_t{2}, size_t{262144}}) {
    for (int round = 0; round < 12; ++round) {
      for (const Kind& kind : kinds) {
        // A block may reach past the panel's edge; only cells inside are ever asked about, which
        // clips it.
        bx = pick(kW), by = pick(kH), bw = 1 + pick(kW), bh = 1 + pick(kH), density = 1 + pick(100), stripe = 1 + pick(6);
        for (size_t& c : column_of_row) c = pick(kW);
        PanelState panel;
        panel.picture_known = true;
        // In about half the cases the controller's ranges count as known, so a window that matches
        // one saves its command.
        panel.columns_known = panel.rows_known = pick(2) == 0;
        panel.columns[0] = uint16_t(JD9853_COLUMN_OFFSET + pick(kW)), panel.columns[1] = uint16_t(JD9853_COLUMN_OFFSET + kW - 1);
        panel.rows[1] = kH - 1;
        for (uint16_t& cell : panel.picture) cell = uint16_t(random());
        std::vector<uint16_t> cells(panel.picture.begin(), panel.picture.end());
        for (size_t y = 0; y < kH; ++y) {
          for (size_t x = 0; x < kW; ++x) {
            // Flipping one bit guarantees a different cell, which a fresh random value would not.
            if (kind.changed(x, y)) cells[y * kW + x] ^= uint16_t(1u << pick(16));
          }
        }
        const std::string when = std::string(kind.name) + ", chunk " + std::to_string(chunk) + ", round " + std::to_string(round);
        EXPECT_EQ(text(jd9853_internal::plan_changed(cells.data(), panel, chunk)), text(reference_plan(cells.data(), panel, chunk))) << when;
      }
    }
  }
}

}  // namespace
