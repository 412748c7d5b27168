// The JD9853 driver against the simulated module: every byte, its data/command framing and the
// waits, and what the panel model ends up showing.
#include "DEV_Config.h"
#include "bus_support.h"
#include "jd9853.h"
#include "lcd_sim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bus_test::cmd;
using bus_test::data;
using bus_test::Transfer;
using lcd_sim::Event;
using lcd_sim::EventKind;

// The initialisation sequence as the controller's bring-up calls for it: command, then parameters.
constexpr const char* kInitRows[] = {
    "11",
    "DF 98 53",
    "DF 98 53",
    "B2 23",
    "36 00",
    "B7 00 47 00 6F",
    "BB 1C 1A 55 73 63 F0",
    "C0 44 A4",
    "C1 16",
    "C3 7D 07 14 06 CF 71 72 77",
    "C4 00 00 A0 79 0B 0A 16 79 0B 0A 16 82",
    "C8 3F 32 29 29 27 2B 27 28 28 26 25 17 12 0D 04 00 3F 32 29 29 27 2B 27 28 28 26 25 17 12 0D 04 00",
    "D0 04 06 6B 0F 00",
    "D7 00 30",
    "E6 14",
    "DE 01",
    "B7 03 13 EF 35 35",
    "C1 14 15 C0",
    "C2 06 3A",
    "C4 72 12",
    "BE 00",
    "DE 02",
    "E5 00 02 00",
    "E5 01 02 00",
    "DE 00",
    "35 00",
    "3A 05",
    "2A 00 22 00 CD",
    "2B 00 00 01 3F",
    "DE 02",
    "E5 00 02 00",
    "DE 00",
    "29",
    "21",
};

// The init sequence as lines: "reset <level>", "wait <ms>", "cmd <hex>", "data <hex>".
std::vector<std::string> expected_init() {
  // The reset pulse takes six lines, each level held for 100 ms, and a further wait of 120 ms
  // follows before the first command.
  std::vector<std::string> lines = {"reset 1", "wait 100", "reset 0", "wait 100", "reset 1", "wait 100", "wait 120"};
  for (const char* row : kInitRows) {
    std::istringstream in(row);
    std::string byte;
    in >> byte;
    lines.push_back("cmd " + byte);
    while (in >> byte) lines.push_back("data " + byte);
    // Seven lines plus the lone command 11 make eight, so this wait falls right after the first
    // row and nowhere else. 11 is the standard sleep-out command, after which a panel needs time
    // before more commands.
    if (lines.size() == 8) lines.push_back("wait 120");
  }
  lines.push_back("wait 10");
  return lines;
}

// Reduces the event log to the line format of `expected_init`, so that the two compare directly.
// Writes to pins other than reset are dropped here; the init test counts the D/C ones separately.
std::vector<std::string> recorded_init() {
  std::vector<std::string> lines;
  char hex[8];
  for (const Event& e : lcd_sim::events()) {
    if (e.kind == EventKind::DigitalWrite && e.pin == PIN_DISPLAY_RESET) {
      lines.push_back("reset " + std::to_string(e.value));
    } else if (e.kind == EventKind::Delay) {
      lines.push_back("wait " + std::to_string(e.value));
    } else if (e.kind == EventKind::Spi) {
      for (const uint8_t b : e.bytes) {
        // Upper case and two digits, to match the spelling in kInitRows.
        std::snprintf(hex, sizeof hex, "%02X", b);
        lines.push_back((e.dc ? "data " : "cmd ") + std::string(hex));
      }
    }
  }
  return lines;
}

// The framing of `window`: CASET, its four bytes, RASET, its four bytes, RAMWR.
std::vector<Transfer> window(std::vector<uint8_t> columns, std::vector<uint8_t> rows) {
  return {cmd(0x2A), data(std::move(columns)), cmd(0x2B), data(std::move(rows)), cmd(0x2C)};
}

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(bus_test::fresh_board(), 0); }
  // Clears the log after the start-up, so a test that calls this sees only the transfers of its
  // own drawing.
  void init_panel() {
    jd9853_init();
    lcd_sim::clear_events();
  }
};

TEST_F(DisplayTest, InitSendsTheSequenceOneByteATransferWithItsWaits) {
  jd9853_init();
  EXPECT_EQ(recorded_init(), expected_init());

  size_t commands = 0, parameters = 0, dc_writes = 0;
  for (const Event& e : lcd_sim::events()) {
    if (e.kind == EventKind::Spi) {
      EXPECT_EQ(e.bytes.size(), 1u) << "every byte of the sequence is a transfer of its own";
      (e.dc ? parameters : commands)++;
    }
    dc_writes += e.kind == EventKind::DigitalWrite && e.pin == PIN_DISPLAY_DC;
  }
  // One command for each of the 34 rows of kInitRows; the 116 parameters are the remaining bytes
  // of those rows.
  EXPECT_EQ(commands, 34u);
  EXPECT_EQ(parameters, 116u);
  EXPECT_EQ(dc_writes, commands + parameters) << "the D/C line is set before every byte";

  const lcd_sim::DisplayState state = lcd_sim::display_state();
  EXPECT_FALSE(state.in_reset);
  EXPECT_FALSE(state.sleeping);
  // The last two rows set these: 29 turns the display on and 21 turns inversion on.
  EXPECT_TRUE(state.display_on);
  EXPECT_TRUE(state.inverted);
  EXPECT_EQ(state.pixel_format, 0x05);
  EXPECT_EQ(state.address_mode, 0x00);
  EXPECT_EQ(lcd_sim::display_register(0xC8).size(), 32u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(bus_test::recorded_errors().empty()) << bus_test::recorded_errors().front();
}

TEST_F(DisplayTest, WindowRectangleAndClearByteStreams) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<Transfer> expected;
  };
  // Each pixel is two one-byte transfers, high byte first, appended to the window commands.
  const auto pixels = [](std::vector<Transfer> head, size_t count, uint8_t high, uint8_t low) {
    for (size_t i = 0; i < count; ++i) {
      head.push_back(data({high}));
      head.push_back(data({low}));
    }
    return head;
  };
  // Panel column 0 is controller column 34 (0x22), while rows have no offset: columns 10 to 14 go
  // out as 0x2C to 0x30, rows 20 to 24 as 0x14 to 0x18. Column 65535 plus 34 wraps to 33 (0x21),
  // so the rectangle from there to column 3 is five wide, and with five rows has 25 pixels.
  const Case cases[] = {
      {"window over the whole panel", [] { jd9853_set_windows(0, 0, 171, 319); },
       window({0x00, 0x22, 0x00, 0xCD}, {0x00, 0x00, 0x01, 0x3F})},
      {"5 x 5 rectangle", [] { jd9853_draw_rectangle(10, 20, 14, 24, 0xF800); },
       pixels(window({0x00, 0x2C, 0x00, 0x30}, {0x00, 0x14, 0x00, 0x18}), 25, 0xF8, 0x00)},
      {"one-pixel rectangle", [] { jd9853_draw_rectangle(171, 319, 171, 319, 0x1234); },
       pixels(window({0x00, 0xCD, 0x00, 0xCD}, {0x01, 0x3F, 0x01, 0x3F}), 1, 0x12, 0x34)},
      {"rectangle left of column 0 wraps in 16 bits", [] { jd9853_draw_rectangle(65535, 0, 3, 4, 0x07E0); },
       pixels(window({0x00, 0x21, 0x00, 0x25}, {0x00, 0x00, 0x00, 0x04}), 25, 0x07, 0xE0)},
      {"clear", [] { jd9853_clear(0x001F); }, [] {
         // The clear window is larger than the panel: columns 34 to 353 are 320 wide and rows 0 to
         // 479 are 480 high. Unlike a rectangle, it sends each row as one transfer of 640 bytes.
         std::vector<Transfer> t = window({0x00, 0x22, 0x01, 0x61}, {0x00, 0x00, 0x01, 0xDF});
         std::vector<uint8_t> row;
         for (int i = 0; i < 320; ++i) row.insert(row.end(), {0x00, 0x1F});
         t.insert(t.end(), 480, data(row));
         return t;
       }()},
  };
  for (const Case& c : cases) {
    // Also drops what the previous case sent, since each comparison covers the whole log.
    lcd_sim::clear_events();
    c.draw();
    EXPECT_EQ(bus_test::spi_transfers(), c.expected) << c.name;
  }
}

TEST_F(DisplayTest, FullPanelRectangleSendsEveryPixel) {
  jd9853_draw_rectangle(0, 0, 171, 319, 0xABCD);
  const std::vector<Transfer> all = bus_test::spi_transfers();
  // Five window transfers, then two for each of the 172 x 320 = 55040 pixels.
  ASSERT_EQ(all.size(), 5 + 2 * 55040u);
  for (size_t i = 5; i < all.size(); ++i) {
    // The pixels start at index 5, so odd indexes carry the high byte. ASSERT stops at the first
    // mismatch instead of reporting up to 110080 of them.
    ASSERT_EQ(all[i], data({static_cast<uint8_t>(i % 2 == 1 ? 0xAB : 0xCD)})) << "transfer " << i;
  }
}

TEST_F(DisplayTest, PanelShowsClearAndRectanglesAtTheirPanelCoordinates) {
  init_panel();
  jd9853_clear(0x001F);
  jd9853_draw_rectangle(10, 20, 14, 24, 0xF800);
  // Covers panel columns -1 to 3. Only 0 to 3 are visible, and the column left of them is looked
  // up in controller memory at 33 below.
  jd9853_draw_rectangle(65535, 300, 3, 304, 0x07E0);
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 172; ++x) {
      uint16_t expected = 0x001F;
      if (x >= 10 && x <= 14 && y >= 20 && y <= 24) expected = 0xF800;
      if (x <= 3 && y >= 300 && y <= 304) expected = 0x07E0;
      ASSERT_EQ(lcd_sim::panel_pixel(x, y), expected) << "panel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(lcd_sim::memory_pixel(33, 300), 0x07E0) << "the wrapped column lands left of the panel";
  EXPECT_EQ(lcd_sim::memory_pixel(319, 479), 0x001F) << "the clear covers its whole 320 x 480 window";
}

TEST_F(DisplayTest, SwapExchangesTheTwoBytes) { EXPECT_EQ(swap_uint16(0x1234), 0x3412); }

TEST_F(DisplayTest, FlushSendsACanvasInWireOrderInTheLargestTransfersSpidevTakes) {
  init_panel();
  // Canvas cells hold each colour with its bytes exchanged; both bytes differ so a lost swap shows.
  std::vector<uint16_t> canvas(172 * 320);
  // The cast keeps the low 16 bits, as the sum reaches 101876 in the last corner. Neighbours
  // differ by 7 across and 301 down, so a shifted pixel or row shows up.
  const auto colour = [](int x, int y) { return static_cast<uint16_t>(0x1234 + 7 * x + 301 * y); };
  for (int y = 0; y < 320; ++y) {
    // On a little-endian machine the cell 0x3412 lies in memory as 12 34, so sending the canvas
    // bytes as they lie puts the high byte of 0x1234 first.
    for (int x = 0; x < 172; ++x) canvas[static_cast<size_t>(y) * 172 + x] = swap_uint16(colour(x, y));
  }
  jd9853_flush(0, 0, 171, 319, canvas.data());

  const std::vector<Transfer> all = bus_test::spi_transfers();
  // Must stop the test when it fails, because begin() + 5 below would run past the end of a
  // shorter list.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(std::vector<Transfer>(all.begin(), all.begin() + 5),
            window({0x00, 0x22, 0x00, 0xCD}, {0x00, 0x00, 0x01, 0x3F}));
  std::vector<uint8_t> wire;
  for (size_t i = 5; i < all.size(); ++i) {
    EXPECT_TRUE(all[i].dc);
    EXPECT_LE(all[i].bytes.size(), 4096u);
    wire.insert(wire.end(), all[i].bytes.begin(), all[i].bytes.end());
  }
  // 110080 bytes at 4096 a transfer come to 26.875, so 27 is the fewest possible and smaller
  // pieces fail here.
  EXPECT_LE(all.size() - 5, 27u);
  ASSERT_EQ(wire.size(), 110080u);
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 172; ++x) {
      const size_t at = 2 * (static_cast<size_t>(y) * 172 + x);
      ASSERT_EQ((wire[at] << 8) | wire[at + 1], colour(x, y)) << "pixel (" << x << ", " << y << ") on the wire";
      ASSERT_EQ(lcd_sim::panel_pixel(x, y), colour(x, y)) << "pixel (" << x << ", " << y << ") on the panel";
    }
  }
  // Off a Pi the limit cannot be read, so the first frame finds it: each refusal sent nothing.
  for (const std::string& error : bus_test::recorded_errors()) {
    // No error at all passes too; any that is recorded must be this refusal.
    EXPECT_NE(error.find("refused (spidev takes at most 4096)"), std::string::npos) << error;
  }

  lcd_sim::clear_events();
  jd9853_flush(0, 0, 171, 319, canvas.data());
  EXPECT_TRUE(bus_test::recorded_errors().empty()) << "the limit is learned once";
  // The same count as the first frame, whose refused attempts are therefore not among its
  // transfers.
  EXPECT_EQ(bus_test::spi_transfers().size(), all.size());

  lcd_sim::clear_events();
  // The right edge, 9, lies left of the left edge, 10. Not even the window commands may go out.
  jd9853_flush(10, 10, 9, 10, canvas.data());
  EXPECT_TRUE(lcd_sim::events().empty()) << "an empty window sends nothing";
}

}  // namespace
