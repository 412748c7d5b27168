// The JD9853 model on its own: the stream it decodes into memory, the address modes, the pixel
// formats, what the panel shows, and the stream it refuses.
#include "display_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using lcd_sim::Jd9853Model;

constexpr uint64_t kAwakeUs = 10000;  // past the controller's 5 ms after reset

// A controller out of reset, with its backlight on, ready for commands.
class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.set_reset_line(true, 0);
    display_.set_backlight(true);
  }
  void command(uint8_t cmd, std::vector<uint8_t> params = {}) {
    display_.transfer(false, &cmd, 1, kAwakeUs, &errors_);
    if (!params.empty()) display_.transfer(true, params.data(), params.size(), kAwakeUs, &errors_);
  }
  void window(int c0, int c1, int r0, int r1) {
    const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
    const auto lo = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
    command(0x2A, {hi(c0), lo(c0), hi(c1), lo(c1)});
    command(0x2B, {hi(r0), lo(r0), hi(r1), lo(r1)});
  }
  // RAMWR with 16-bit pixels.
  void pixels(const std::vector<uint16_t>& colours) {
    std::vector<uint8_t> bytes;
    for (uint16_t c : colours) {
      bytes.push_back(static_cast<uint8_t>(c >> 8));
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    }
    command(0x2C, bytes);
  }
  void show() {
    command(0x11);
    command(0x29);
  }

  Jd9853Model display_;
  std::vector<std::string> errors_;
};

TEST_F(Display, AddressModeMirrorsAndExchangesAtEachRotation) {
  // Pixels 1, 2 and 3 of a window two columns wide at the origin: the first, the next along the
  // row, the first of the next row, as the host counts them.
  struct Case {
    uint8_t madctl;
    std::pair<int, int> at[3];  // memory (column, row) of pixels 1, 2, 3
  };
  const Case cases[] = {
      {0x00, {{0, 0}, {1, 0}, {0, 1}}},          // 0 degrees
      {0x60, {{319, 0}, {319, 1}, {318, 0}}},    // 90: exchange, columns mirrored
      {0xC0, {{319, 479}, {318, 479}, {319, 478}}},  // 180: rows and columns mirrored
      {0xA0, {{0, 479}, {0, 478}, {1, 479}}},    // 270: exchange, rows mirrored
      {0x20, {{0, 0}, {0, 1}, {1, 0}}},          // exchange alone
  };
  for (const Case& c : cases) {
    display_.power_on();
    SetUp();
    command(0x3A, {0x55});
    command(0x36, {c.madctl});
    window(0, 1, 0, 1);
    pixels({1, 2, 3});
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(display_.memory(c.at[i].first, c.at[i].second), i + 1)
          << "MADCTL " << int{c.madctl} << " pixel " << i + 1;
    }
    EXPECT_EQ(display_.state().address_mode, c.madctl);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Display, EighteenBitPixelsKeepTheHighBitsOfEachByte) {
  command(0x3A, {0x66});
  window(0, 2, 0, 0);
  command(0x2C, {0xF8, 0xFC, 0xF8, 0x08, 0x04, 0x08, 0x07, 0x03, 0x07});
  EXPECT_EQ(display_.memory(0, 0), 0xFFFF);
  EXPECT_EQ(display_.memory(1, 0), (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(display_.memory(2, 0), 0);  // below each channel's lowest kept bit
  // 16-bit pixels are two bytes, high first.
  command(0x3A, {0x55});
  window(5, 5, 0, 0);
  command(0x2C, {0x12, 0x34});
  EXPECT_EQ(display_.memory(5, 0), 0x1234);
  EXPECT_TRUE(errors_.empty());
  command(0x3A, {0x33});
  command(0x2C, {0x00});
  EXPECT_EQ(errors_, std::vector<std::string>{"pixel data in unsupported pixel format 0x33"});
}

TEST_F(Display, PanelShowsMemoryOnlyAwakeOnLitAndInvertedAsThisPanelWants) {
  command(0x3A, {0x55});
  window(34, 34, 0, 0);  // panel (0, 0)
  pixels({0x1234});
  EXPECT_EQ(display_.visible(0, 0), 0) << "asleep and off";
  show();
  EXPECT_EQ(display_.visible(0, 0), 0xEDCB) << "the normally black panel without inversion";
  command(0x21);
  EXPECT_EQ(display_.visible(0, 0), 0x1234);
  command(0x36, {0x08});
  EXPECT_EQ(display_.visible(0, 0), 0xA222) << "BGR order swaps red and blue";
  command(0x36, {0x00});
  command(0x10);
  EXPECT_EQ(display_.visible(0, 0), 0) << "sleep";
  command(0x11);
  command(0x28);
  EXPECT_EQ(display_.visible(0, 0), 0) << "display off";
  command(0x29);
  display_.set_backlight(false);
  EXPECT_EQ(display_.visible(0, 0), 0) << "backlight off";
  display_.set_backlight(true);
  EXPECT_EQ(display_.visible(0, 0), 0x1234);
  display_.set_reset_line(false, kAwakeUs);
  EXPECT_EQ(display_.visible(0, 0), 0) << "in reset";
  EXPECT_TRUE(display_.state().in_reset);
}

TEST_F(Display, TheCounterWalksTheWindowRowByRowAndWrapsAndWritesPastTheMemoryAreLost) {
  command(0x3A, {0x55});
  window(318, 321, 0, 1);  // two columns inside the memory, two beyond it
  pixels({1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(display_.memory(318, 0), 9) << "the ninth pixel wraps to the window's start";
  EXPECT_EQ(display_.memory(319, 0), 2);
  EXPECT_EQ(display_.memory(318, 1), 5) << "the row ends at the window's last column, beyond the memory";
  EXPECT_EQ(display_.memory(319, 1), 6);
  EXPECT_EQ(display_.memory(0, 1), 0) << "nothing spills into the next memory row";
  EXPECT_EQ(display_.memory(320, 0), 0) << "outside the memory reads as nothing";
  EXPECT_TRUE(errors_.empty());

  window(5, 4, 0, 0);
  EXPECT_EQ(errors_, std::vector<std::string>{"column address start after end"});
  errors_.clear();
  window(0, 0, 9, 8);
  EXPECT_EQ(errors_, std::vector<std::string>{"page address start after end"});
}

TEST_F(Display, RefusesCommandsTooSoonAfterResetAndDataWithoutACommand) {
  Jd9853Model fresh;
  std::vector<std::string> errors;
  fresh.set_reset_line(true, 1000);
  const uint8_t sleep_out = 0x11, param = 0x55;
  fresh.transfer(true, &param, 1, 2000, &errors);
  fresh.transfer(false, &sleep_out, 1, 5999, &errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"display data byte 0x55 with no command before it",
                                              "display command 0x11 ignored: sent within 5 ms of the reset"}));
  EXPECT_TRUE(fresh.state().sleeping);
  errors.clear();
  fresh.transfer(false, &sleep_out, 1, 6000, &errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(fresh.state().sleeping);
  // Held in reset, the controller takes nothing at all.
  fresh.set_reset_line(false, 7000);
  fresh.transfer(true, &param, 1, 8000, &errors);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Display, ParametersAreKeptByCommandAndResetRestoresTheDefaults) {
  command(0xB2, {0x23});
  command(0x3A, {0x55});
  command(0x21);
  EXPECT_EQ(display_.reg(0xB2), std::vector<uint8_t>{0x23});
  EXPECT_EQ(display_.state().pixel_format, 0x55);
  display_.set_reset_line(false, kAwakeUs);
  display_.set_reset_line(true, kAwakeUs);
  EXPECT_TRUE(display_.reg(0xB2).empty());
  EXPECT_EQ(display_.state().pixel_format, 0x66);
  EXPECT_FALSE(display_.state().inverted);
  EXPECT_TRUE(display_.state().sleeping);
}

}  // namespace
