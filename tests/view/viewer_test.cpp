// The viewer on the committed animation (made by make_gif.py): each frame presented when the one
// before it has been shown for its delay, on the virtual clock, and the panel showing that frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "lcd_sim.h"
#include "viewer.h"

namespace {

// make_gif.py's frames: background colour and delay.
struct Frame {
  uint8_t r, g, b;
  uint32_t delay_ms;
};
constexpr Frame kFrames[] = {{200, 0, 0, 40}, {0, 160, 0, 80}, {0, 0, 200, 120},
                             {200, 200, 0, 60}, {0, 200, 200, 200}, {200, 0, 200, 100}};
constexpr size_t kCount = std::size(kFrames);

struct Shown {
  uint32_t frame, ms;
};

std::vector<Shown> play(uint32_t run_for_ms, lcd_sim::BusTiming timing) {
  lcd_sim::reset();
  lcd_sim::set_bus_timing(timing);
  viewer::Options o;
  o.files = {LCD_TEST_GIF};
  o.run_for_ms = run_for_ms;
  std::vector<Shown> shown;
  o.on_frame = [&](size_t, uint32_t frame, uint32_t ms) { shown.push_back({frame, ms}); };
  testing::internal::CaptureStdout();
  EXPECT_EQ(viewer::run(o), 0);
  testing::internal::GetCapturedStdout();
  return shown;
}

// The panel's background beside the picture's square, within one level of the frame's colour (the
// viewer dithers).
void expect_background(const Frame& f) {
  const uint16_t p = lcd_sim::panel_pixel(4, 100);
  EXPECT_NEAR(p >> 11, f.r >> 3, 1) << std::hex << p;
  EXPECT_NEAR((p >> 5) & 0x3F, f.g >> 2, 1) << std::hex << p;
  EXPECT_NEAR(p & 0x1F, f.b >> 3, 1) << std::hex << p;
}

TEST(Viewer, FramesFollowTheirDelaysAndTheAnimationLoops) {
  const std::vector<Shown> shown = play(1500, lcd_sim::BusTiming::None);
  ASSERT_GE(shown.size(), 2 * kCount);
  uint32_t due = shown.front().ms;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].frame, i) << i;
    EXPECT_EQ(shown[i].ms, due) << "frame " << i;
    due += kFrames[i % kCount].delay_ms;
  }
  expect_background(kFrames[(shown.size() - 1) % kCount]);
}

TEST(Viewer, OnAPi4BusFramesKeepTheirPace) {
  // Each frame's bytes take their time on the bus; the animation's timetable is kept all the same.
  const std::vector<Shown> shown = play(1500, lcd_sim::BusTiming::Pi4);
  ASSERT_GE(shown.size(), 2 * kCount);
  uint32_t due = shown.front().ms;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GE(shown[i].ms, due) << "frame " << i;
    EXPECT_LE(shown[i].ms, due + 10) << "frame " << i;  // within two polls of the loop
    due += kFrames[i % kCount].delay_ms;
  }
  expect_background(kFrames[(shown.size() - 1) % kCount]);
}

}  // namespace
