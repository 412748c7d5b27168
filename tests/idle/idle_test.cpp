// Idle power: dim, dark and wake on the virtual clock, seen on the bus as a logic analyser would.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DEV_Config.h"
#include "axs5106l.h"
#include "bus_support.h"
#include "gesture.h"
#include "idle.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "stdout_capture.h"
#include "touch_input.h"

namespace {

using bus_test::cmd;
using bus_test::spi_transfers;
using bus_test::Transfer;
using lcd_sim::EventKind;

// As the tests below use it, the fade starts after 1000 ms of quiet and lasts 500 ms, the panel
// goes dark at 5000 ms, and the backlight is 800 when full and 100 when dim.
constexpr lcd_idle_config_t kConfig = {1000, 5000, 500, 800, 100};
constexpr uint32_t kPollMs = 10;

struct Level {
  uint32_t ms;
  int level;
};

class IdleTest : public testing::Test {
 protected:
  void SetUp() override {
    lcd_sim::reset();
    uint8_t result = 1;
    // Start-up runs with its printed output captured. The result starts at 1, so the check below
    // also fails if DEV_ModuleInit never sets it.
    test_support::printed([&result] {
      result = DEV_ModuleInit();
      jd9853_init();
      axs5106l_init();
    });
    ASSERT_EQ(result, 0);
    // Drops the start-up traffic. This must come before lcd_idle_init, since the check below
    // expects exactly one backlight write and takes the time origin from it.
    lcd_sim::clear_events();
    gesture_init(&tracker_);
    Paint_NewImage(cells_.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0xFFFF, 16);
    lcd_idle_init(&idle_, &kConfig, 0);
    // The loop's clock starts with the first backlight level the idle state sets.
    const std::vector<lcd_sim::Event> set = bus_test::of_kind(EventKind::PwmWrite);
    ASSERT_EQ(set.size(), 1u);
    start_us_ = set.front().time_us;
  }

  // Runs the program's loop up to `until` ms: a poll, then a 10 ms wait; gestures are collected.
  void run_until(uint32_t until) {
    // The loop polls before it waits, so the last poll comes one period before the end:
    // run_until(4990) last polls at 4980. Here now_ counts only the loop's own waits, and it
    // carries over from call to call.
    for (; now_ < until; now_ += kPollMs) {
      lcd_idle_poll_gestures(&idle_, &tracker_, &paint_, now_);
      // Empties the tracker after each poll, so gestures_ keeps them in order.
      for (gesture_event_t e; (e = gesture_next(&tracker_)).kind != GESTURE_NONE;) gestures_.push_back(e.kind);
      DEV_Delay_ms(kPollMs);
    }
  }

  // A finger resting for `ms`, reported every 10 ms, then lifted; the loop runs meanwhile.
  void tap(uint32_t ms) {
    // For 60 ms this makes six reports and six polls. The lift is set after the last poll, so
    // callers must run the loop on before the tracker can see it.
    for (uint32_t t = 0; t < ms; t += kPollMs) {
      lcd_sim::touch({{60, 60}});
      run_until(now_ + kPollMs);
    }
    lcd_sim::touch({});
  }

  std::vector<Level> levels() const {
    std::vector<Level> out;
    for (const lcd_sim::Event &e : lcd_sim::events()) {
      if (e.kind == EventKind::PwmWrite && e.pin == PIN_BACKLIGHT) {
        // Times are whole milliseconds since the first backlight level, not since the simulator
        // started.
        out.push_back({static_cast<uint32_t>((e.time_us - start_us_) / 1000), e.value});
      }
    }
    return out;
  }

  static std::vector<Transfer> commands() {
    std::vector<Transfer> out;
    for (const Transfer &t : spi_transfers()) {
      // A low dc marks a command byte; parameters and pixel data are left out.
      if (!t.dc) out.push_back(t);
    }
    return out;
  }

  std::vector<uint16_t> cells_ = std::vector<uint16_t>(JD9853_WIDTH * JD9853_HEIGHT);
  PAINT &paint_ = Paint;
  lcd_idle_t idle_{};
  gesture_tracker_t tracker_{};
  std::vector<gesture_kind_t> gestures_;
  uint32_t now_ = 0;
  uint64_t start_us_ = 0;
};

// The level the fade shows at fraction t, interpolated on the 1/2.2 power of the light.
int perceived(double t) {
  // Halfway through the fade this gives about 358, not the linear midpoint of 450, so the level
  // falls faster at first. At t = 0 it is 800 and at t = 1 it is 100.
  const double a = std::pow(800.0, 1 / 2.2), b = std::pow(100.0, 1 / 2.2);
  return static_cast<int>(std::lround(std::pow(a + (b - a) * t, 2.2)));
}

TEST_F(IdleTest, FadesToDimEvenlyToTheEyeThenGoesDark) {
  // Stops short of 5000 ms, so the fade is finished but the panel is still on.
  run_until(4990);
  const std::vector<Level> fade = levels();
  ASSERT_FALSE(fade.empty());
  EXPECT_EQ(fade.front().level, 800) << "full at the start";
  EXPECT_EQ(fade.front().ms, 0u);
  EXPECT_GE(fade[1].ms, 1000u) << "nothing changes before dim_after_ms";
  for (size_t i = 1; i < fade.size(); ++i) {
    EXPECT_LT(fade[i].level, fade[i - 1].level) << "at " << fade[i].ms << " ms";
    const double t = (fade[i].ms - 1000) / 500.0;
    // The expected level comes from the time each write was recorded, so the test doesn't fix how
    // many steps there are. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(fade[i].level, perceived(t), 1) << "at " << fade[i].ms << " ms";
  }
  EXPECT_EQ(fade.back().level, 100);
  // The last step can come up to one poll after the fade's nominal end at 1500 ms.
  EXPECT_LE(fade.back().ms, 1500u + kPollMs);
  EXPECT_GE(fade.size(), 20u) << "steps a person sees as smooth";
  EXPECT_EQ(idle_.state, LCD_IDLE_DIM);
  EXPECT_TRUE(commands().empty()) << "dimming is the backlight only";

  // Crosses 5000 ms, so the same run now shows the step from dim to dark.
  run_until(5100);
  EXPECT_EQ(commands(), (std::vector<Transfer>{cmd(0x28), cmd(0x10)})) << "display off, then sleep in";
  EXPECT_EQ(levels().back().level, 0) << "then the backlight off";
  const lcd_sim::DisplayState state = lcd_sim::display_state();
  EXPECT_TRUE(state.sleeping);
  EXPECT_FALSE(state.display_on);
  EXPECT_EQ(lcd_sim::panel_pixel(10, 10), 0) << "dark";
}

TEST_F(IdleTest, TheTouchThatWakesIsSwallowedTheNextOneTaps) {
  run_until(5100);
  // Leaves only the waking traffic for the checks below, without the commands that put the panel
  // to sleep.
  lcd_sim::clear_events();
  tap(60);
  // The later touch is reported as a tap within this same 400 ms, so an empty list here means the
  // touch was swallowed, not merely late.
  run_until(now_ + 400);
  EXPECT_EQ(commands(), (std::vector<Transfer>{cmd(0x11), cmd(0x29)})) << "sleep out, then display on";
  bool waited = false;
  // The loop's own waits are 10 ms, so they can't satisfy this; only a longer delay made while
  // waking can.
  for (const lcd_sim::Event &e : lcd_sim::events()) waited |= e.kind == EventKind::Delay && e.value >= 120;
  EXPECT_TRUE(waited) << "sleep out takes its 120 ms";
  EXPECT_EQ(levels().back().level, 800);
  EXPECT_TRUE(lcd_sim::display_state().display_on);
  EXPECT_TRUE(gestures_.empty()) << "the waking touch is not a tap";

  tap(60);
  run_until(now_ + 400);
  EXPECT_EQ(gestures_, std::vector<gesture_kind_t>{GESTURE_TAP});
}

TEST_F(IdleTest, ATouchWhileDimRestoresAtOnceAndCounts) {
  // 1600 ms is past the end of the fade and well before the panel goes dark.
  run_until(1600);
  ASSERT_EQ(idle_.state, LCD_IDLE_DIM);
  tap(60);
  run_until(now_ + 400);
  EXPECT_EQ(levels().back().level, 800);
  EXPECT_EQ(gestures_, std::vector<gesture_kind_t>{GESTURE_TAP});
  EXPECT_TRUE(commands().empty()) << "the panel never slept";
  EXPECT_EQ(idle_.state, LCD_IDLE_ON) << "the quiet time starts again from the touch";
  // The finger is last polled at 1650 ms, so the new fade is due at 2650. The last poll here is at
  // 2750, inside the 500 ms fade, hence FADING and not yet DIM.
  run_until(now_ + 700);
  EXPECT_EQ(idle_.state, LCD_IDLE_FADING) << "and dims again 1000 ms after it";
}

// Half a report is no report: the point count of two came, the second point did not.
TEST_F(IdleTest, AFailedReadGivesNoPoint) {
  for (const bus_test::FailedRead &c : bus_test::kFailedReads) {
    lcd_sim::touch({{60, 60}, {100, 300}});
    // The fault spoils only the first read, so the second call with the same fingers down must
    // deliver both points.
    lcd_sim::set_faults(c.faults);
    touch_data_t mapped{};
    EXPECT_FALSE(touch_read_mapped(&paint_, &mapped)) << c.name;
    EXPECT_EQ(mapped.touch_num, 0) << c.name;
    EXPECT_TRUE(touch_read_mapped(&paint_, &mapped)) << c.name << ": the report is read again";
    EXPECT_EQ(mapped.touch_num, 2) << c.name;
  }
}

}  // namespace
