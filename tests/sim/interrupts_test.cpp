// The interrupt hand-off: one thread per registered pin runs the program's callback once per edge,
// never on the thread that raised it, and a waiting raiser returns only once the callbacks ran.
#include "interrupts.h"
#include "lcd_sim.h"

#include <wiringPi.h>
#include <wiringPiI2C.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int kFalling = 1, kRising = 2, kBoth = 3;

std::atomic<int> runs{0};
std::atomic<bool> on_raising_thread{false};
std::thread::id raiser;
void count() {
  if (std::this_thread::get_id() == raiser) on_raising_thread = true;
  ++runs;
}

// A callback that holds until released, to show who waits for it.
std::mutex gate_mu;
std::condition_variable gate_cv;
bool gate_open = false;
void held() {
  std::unique_lock lock(gate_mu);
  gate_cv.wait(lock, [] { return gate_open; });
  ++runs;
}

TEST(Interrupts, EachEdgeRunsTheCallbackOnThePinsThreadAndAWaitingRaiserSeesThemDone) {
  runs = 0;
  raiser = std::this_thread::get_id();
  lcd_sim::Interrupts interrupts;
  ASSERT_EQ(interrupts.add(4, kFalling, count), 0);
  EXPECT_EQ(interrupts.add(4, kBoth, count), -1) << "one callback a pin";
  interrupts.raise(4, 3, true);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(on_raising_thread);
  interrupts.raise(5, 1, true);
  EXPECT_EQ(runs, 3) << "no callback on that pin";
}

TEST(Interrupts, ARaiserThatDoesNotWaitReturnsAtOnceAndStoppingRunsWhatIsQueued) {
  runs = 0;
  gate_open = false;
  lcd_sim::Interrupts interrupts;
  interrupts.add(4, kFalling, held);
  interrupts.raise(4, 2, false);
  EXPECT_EQ(runs, 0) << "the callback is still held";
  {
    std::lock_guard lock(gate_mu);
    gate_open = true;
  }
  gate_cv.notify_all();
  interrupts.stop_all();
  EXPECT_EQ(runs, 2);
}

TEST(Interrupts, EdgeModesSayWhichEdgesAPinWants) {
  lcd_sim::Interrupts interrupts;
  interrupts.add(4, kFalling, count);
  interrupts.add(5, kRising, count);
  interrupts.add(6, kBoth, count);
  EXPECT_TRUE(interrupts.wants(4, true));
  EXPECT_FALSE(interrupts.wants(4, false));
  EXPECT_FALSE(interrupts.wants(5, true));
  EXPECT_TRUE(interrupts.wants(5, false));
  EXPECT_TRUE(interrupts.wants(6, true) && interrupts.wants(6, false));
  EXPECT_FALSE(interrupts.wants(7, true));
}

// Through the module: a touch returns once the program's callback ran, and the callback can read
// the report over I2C meanwhile (the module's lock is not held across the hand-off).
int touch_fd = -1;
std::atomic<int> read_count{-2};
void read_report() {
  uint8_t pointer = 0x01, report[14] = {};
  wiringPiI2CRawWrite(touch_fd, &pointer, 1);
  read_count = wiringPiI2CRawRead(touch_fd, report, sizeof report);
}

TEST(Interrupts, ATouchReturnsAfterTheCallbackHasReadTheReport) {
  lcd_sim::reset();
  ASSERT_EQ(wiringPiSetupGpio(), 0);
  pinMode(17, OUTPUT);
  digitalWrite(17, 1);
  delay(60);  // the touch controller boots
  touch_fd = wiringPiI2CSetup(0x63);
  ASSERT_EQ(wiringPiISR(4, INT_EDGE_FALLING, read_report), 0);
  lcd_sim::touch({{10, 20}});
  EXPECT_EQ(read_count, 14);
}

}  // namespace
