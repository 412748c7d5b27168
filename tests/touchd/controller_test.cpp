// The daemon's side of the touch controller on the simulated module: only the controller's pins and
// address are used, a report wakes the daemon once however many edges came, and the set-up failures
// come back as one line.
#include "bus_support.h"
#include "lcd_sim.h"
#include "touch_controller.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <set>

namespace {

using lcd_sim::EventKind;

class TouchdController : public ::testing::Test {
 protected:
  void SetUp() override {
    lcd_sim::reset();
    wake_ = eventfd(0, EFD_NONBLOCK);
    ASSERT_GE(wake_, 0);
  }
  void TearDown() override {
    lcd_sim::reset();  // stops the interrupt thread before the eventfd goes
    close(wake_);
  }
  // The wake-ups counted since the last call (0 when none).
  uint64_t wakes() {
    eventfd_t n = 0;
    return eventfd_read(wake_, &n) == 0 ? n : 0;
  }
  int wake_ = -1;
};

TEST_F(TouchdController, UsesOnlyTheTouchPinsAndAddressAndWakesOncePerRead) {
  ASSERT_EQ(touchd::start_touch_controller(wake_), "");
  std::set<int> pins;
  for (const lcd_sim::Event &e : lcd_sim::events()) {
    EXPECT_NE(e.kind, EventKind::SpiSetup);
    EXPECT_NE(e.kind, EventKind::Spi);
    EXPECT_NE(e.kind, EventKind::PwmWrite);
    if (e.kind == EventKind::PinMode || e.kind == EventKind::PullUpDn || e.kind == EventKind::DigitalWrite) {
      pins.insert(e.pin);
    }
    if (e.kind == EventKind::I2cSetup || e.kind == EventKind::I2cWrite || e.kind == EventKind::I2cRead) {
      EXPECT_EQ(e.pin, 0x63);
    }
  }
  EXPECT_EQ(pins, (std::set<int>{4, 17}));
  wakes();

  lcd_sim::touch({{10, 20}, {100, 200}});
  EXPECT_EQ(wakes(), 1u);
  const std::vector<touchd::RawPoint> points = touchd::read_touch_report().value();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 100);
  EXPECT_EQ(points[1].y, 200);

  // A storm of edges is one wake-up: the daemon reads the report once.
  lcd_sim::Faults storm;
  storm.irq_storm = 25;
  lcd_sim::set_faults(storm);
  lcd_sim::touch({{11, 20}});
  EXPECT_EQ(wakes(), 26u);  // the counter, read in one go
  EXPECT_EQ(wakes(), 0u);
  EXPECT_EQ(touchd::read_touch_report().value().size(), 1u);

  lcd_sim::touch({});
  EXPECT_EQ(wakes(), 26u);
  EXPECT_TRUE(touchd::read_touch_report().value().empty());
}

// A read that fails is no report at all, never "no finger": the daemon would lift the fingers.
TEST_F(TouchdController, AFailedReadIsNoReport) {
  ASSERT_EQ(touchd::start_touch_controller(wake_), "");
  lcd_sim::touch({{10, 20}, {100, 200}});
  for (const bus_test::FailedRead &c : bus_test::kFailedReads) {
    lcd_sim::set_faults(c.faults);
    EXPECT_FALSE(touchd::read_touch_report().has_value()) << c.name;
    EXPECT_EQ(touchd::read_touch_report().value().size(), 2u) << c.name << ": the next read goes through";
  }
}

TEST_F(TouchdController, SetUpFailuresAreOneLineThatNamesTheFix) {
  lcd_sim::Faults nack;
  nack.i2c_nack_all = true;
  lcd_sim::set_faults(nack);
  EXPECT_EQ(touchd::start_touch_controller(wake_),
            "the touch controller does not answer at I2C address 0x63: check the module's seating and the wiring "
            "(SDA GPIO 2, SCL GPIO 3, reset GPIO 17, interrupt GPIO 4)");

  lcd_sim::reset();
  lcd_sim::Faults setup;
  setup.setup_fails = true;
  lcd_sim::set_faults(setup);
  EXPECT_EQ(touchd::start_touch_controller(wake_),
            "cannot reach the GPIO pins: run as root, or as a user in the gpio group");
  EXPECT_EQ(wakes(), 0u);
}

}  // namespace
