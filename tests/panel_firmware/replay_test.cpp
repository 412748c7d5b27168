// Firmware files replayed on the simulated module as the kernel's panel driver sends them: reset,
// the file's commands and delays, then one whole frame with the offsets added, RGB565 high byte
// first. The panel must show the frame upright and whole at every rotation, and the file must hold
// exactly what jd9853_init sends.
#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "driver_replay.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "panel_firmware.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using replay::Command;
using replay::read_commands;

using replay::test_picture;

std::vector<uint8_t> generated_file(long rotation) {
  const fs::path dir = fs::temp_directory_path() / ("lcd-fw-replay-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "panel.bin";
  const std::string command = LCD_PANEL_FIRMWARE_RUN " --rotate " + std::to_string(rotation) +
                              " --name panel --output '" + file.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove_all(dir);
  return bytes;
}

struct Corners {
  long rotation;
  int top_left_x, top_left_y;    // panel pixel showing frame pixel (0, 0)
  int top_right_x, top_right_y;  // panel pixel showing frame pixel (width - 1, 0)
};

// Turned clockwise: at 90 the frame's top row runs down the panel's right edge.
constexpr Corners kCorners[] = {
    {0, 0, 0, 171, 0},
    {90, 171, 0, 171, 319},
    {180, 171, 319, 0, 319},
    {270, 0, 319, 0, 0},
};

TEST(PanelFirmwareReplay, EveryRotationShowsTheFrameUprightAndWhole) {
  for (const Corners &corner : kCorners) {
    SCOPED_TRACE("rotation " + std::to_string(corner.rotation));
    const panel_firmware::Geometry &g = *panel_firmware::geometry_for(corner.rotation);
    const std::vector<Command> commands = read_commands(generated_file(corner.rotation));
    ASSERT_EQ(commands.size(), 36u);
    ASSERT_TRUE(replay::replay(commands, g, test_picture));

    const lcd_sim::DisplayState state = lcd_sim::display_state();
    EXPECT_FALSE(state.sleeping);
    EXPECT_TRUE(state.display_on);
    EXPECT_TRUE(state.inverted);
    EXPECT_EQ(state.pixel_format, 0x05);
    EXPECT_EQ(lcd_sim::panel_pixel(corner.top_left_x, corner.top_left_y), test_picture(0, 0));
    EXPECT_EQ(lcd_sim::panel_pixel(corner.top_right_x, corner.top_right_y), test_picture(g.width - 1u, 0));

    // Every panel pixel is where the canvas at the same rotation draws it, which is also where
    // touch_map_to_canvas places a finger; nothing of the frame went to memory outside the window.
    EXPECT_EQ(replay::pixels_unlike_canvas(corner.rotation, test_picture), 0);
    EXPECT_EQ(Paint.Width, g.width);
    EXPECT_EQ(Paint.Height, g.height);
    EXPECT_EQ(replay::pixels_outside_panel(), 0);
  }
}

// What jd9853_init sends after its reset, as commands with parameters and delays.
std::vector<Command> sent_by_jd9853_init() {
  lcd_sim::reset();
  EXPECT_EQ(DEV_ModuleInit(), 0);
  lcd_sim::clear_events();
  jd9853_init();
  std::vector<Command> out;
  bool started = false;
  for (const lcd_sim::Event &e : lcd_sim::events()) {
    if (e.kind == lcd_sim::EventKind::Spi && !e.dc) {
      out.push_back({e.bytes.at(0), {}});
      started = true;
    } else if (e.kind == lcd_sim::EventKind::Spi) {
      out.back().params.insert(out.back().params.end(), e.bytes.begin(), e.bytes.end());
    } else if (e.kind == lcd_sim::EventKind::Delay && started) {
      out.push_back({0x00, {static_cast<uint8_t>(e.value)}});
    }
  }
  return out;
}

TEST(PanelFirmwareReplay, HoldsWhatTheDriverSendsWithOnlyTheAddressModeTurned) {
  const std::vector<Command> driver = sent_by_jd9853_init();
  ASSERT_GT(driver.size(), 30u);
  for (const Corners &corner : kCorners) {
    std::vector<Command> expected = driver;
    for (Command &c : expected) {
      if (c.cmd == 0x36) c.params = {panel_firmware::geometry_for(corner.rotation)->address_mode};
    }
    EXPECT_EQ(read_commands(generated_file(corner.rotation)), expected) << "rotation " << corner.rotation;
  }
}

}  // namespace
