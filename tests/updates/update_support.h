// A module brought up with its display initialised, the panel as the program last asked for it, and
// the wire read back by the independent decoder.
#pragma once

#include "DEV_Config.h"
#include "bus_support.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "wire_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace updates_test {

constexpr size_t kPixels = size_t{JD9853_WIDTH} * JD9853_HEIGHT;

class UpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(bus_test::fresh_board(), 0);
    jd9853_init();
    lcd_sim::clear_events();
  }
  void TearDown() override { DEV_ModuleExit(); }

  // The events since the last call, fed to the decoder.
  std::vector<lcd_sim::Event> take_events() {
    std::vector<lcd_sim::Event> events = lcd_sim::events();
    lcd_sim::clear_events();
    decoder_.feed(events);
    return events;
  }

  // Every panel pixel the decoder rebuilt from the wire against `expected` (RGB565).
  void expect_wire_shows(const std::vector<uint16_t>& expected, const std::string& when) {
    take_events();
    for (int y = 0; y < JD9853_HEIGHT; ++y) {
      for (int x = 0; x < JD9853_WIDTH; ++x) {
        const int want = expected[static_cast<size_t>(y) * JD9853_WIDTH + x];
        ASSERT_EQ(decoder_.panel(x, y), want) << when << ": pixel (" << x << ", " << y << ") from the wire";
      }
    }
  }

  // The simulator's own panel against `expected`.
  static void expect_panel_shows(const std::vector<uint16_t>& expected, const std::string& when) {
    for (int y = 0; y < JD9853_HEIGHT; ++y) {
      for (int x = 0; x < JD9853_WIDTH; ++x) {
        ASSERT_EQ(lcd_sim::panel_pixel(x, y), expected[static_cast<size_t>(y) * JD9853_WIDTH + x])
            << when << ": pixel (" << x << ", " << y << ") on the panel";
      }
    }
  }

  wire::Decoder decoder_;
};

// The errors recorded in `events` other than refused transfers (the driver learns the limit from those).
inline std::vector<std::string> errors_but_refusals(const std::vector<lcd_sim::Event>& events) {
  std::vector<std::string> out;
  for (const lcd_sim::Event& e : events) {
    if (e.kind == lcd_sim::EventKind::Error && e.text.find("refused") == std::string::npos) out.push_back(e.text);
  }
  return out;
}

// What the panel shows for a canvas: each cell with its bytes exchanged back.
inline std::vector<uint16_t> shown(const std::vector<uint16_t>& canvas) {
  std::vector<uint16_t> out(canvas.size());
  for (size_t i = 0; i < canvas.size(); ++i) out[i] = swap_uint16(canvas[i]);
  return out;
}

}  // namespace updates_test
