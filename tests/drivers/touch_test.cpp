// The AXS5106L driver: report decoding as a pure function, and reset, identification and interrupt
// gating against the simulated touch controller.
#include "DEV_Config.h"
#include "axs5106l.h"
#include "bus_support.h"
#include "lcd_sim.h"
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using bus_test::of_kind;
using lcd_sim::EventKind;
using Report = std::array<uint8_t, AXS5106L_REPORT_BYTES>;

// A record the driver has not written: a decode that leaves it alone keeps these values.
constexpr touch_data_t kUntouched = {{{0xAAAA, 0xBBBB}, {0xCCCC, 0xDDDD}}, 0xEEEE};

bool same(const touch_data_t& a, const touch_data_t& b) {
  return a.touch_num == b.touch_num && a.coords[0].x == b.coords[0].x && a.coords[0].y == b.coords[0].y &&
         a.coords[1].x == b.coords[1].x && a.coords[1].y == b.coords[1].y;
}

TEST(TouchDecode, Reports) {
  struct Case {
    const char* name;
    Report report;
    bool result;
    touch_data_t expected;
  };
  const Case cases[] = {
      {"no point", {0, 0x00, 0x01, 0x23, 0x04, 0x56}, false, kUntouched},
      {"one point, count's upper nibble ignored", {0, 0x21, 0x00, 0x64, 0x00, 0x32, 0, 0, 0x01, 0x02, 0x03, 0x04},
       true, {{{100, 50}, {0xCCCC, 0xDDDD}}, 1}},
      {"three points reduced to two", {0, 0x13, 0x00, 0x0A, 0x00, 0x14, 0, 0, 0x00, 0x1E, 0x01, 0x28}, true,
       {{{10, 20}, {30, 0x128}}, 2}},
      {"12-bit coordinates, flag nibbles ignored", {0, 0x01, 0x81, 0x23, 0x4F, 0xFF}, true,
       {{{0x123, 0xFFF}, {0xCCCC, 0xDDDD}}, 1}},
      {"second point from offset 8", {0, 0x02, 0, 0, 0, 0, 0xFF, 0xFF, 0xF4, 0x56, 0xE0, 0x78}, true,
       {{{0, 0}, {0x456, 0x078}}, 2}},
  };
  for (const Case& c : cases) {
    touch_data_t got = kUntouched;
    EXPECT_EQ(axs5106l_decode_report(c.report.data(), &got), c.result) << c.name;
    EXPECT_TRUE(same(got, c.expected)) << c.name << ": got " << got.touch_num << " points, (" << got.coords[0].x
                                       << ", " << got.coords[0].y << "), (" << got.coords[1].x << ", "
                                       << got.coords[1].y << ")";
  }
}

// A board brought up by DEV_ModuleInit, its start-up lines swallowed.
void bring_up_board() {
  lcd_sim::reset();
  uint8_t result = 1;
  test_support::printed([&result] { result = DEV_ModuleInit(); });
  ASSERT_EQ(result, 0);
  lcd_sim::clear_events();
}

std::string touch_init() {
  return test_support::printed(axs5106l_init);
}

size_t reads() { return of_kind(EventKind::I2cRead).size(); }

TEST(TouchInit, ResetsReadsTheIdentificationAndRegistersTheCallback) {
  bring_up_board();
  EXPECT_EQ(touch_init(), "Debug : axs5106l id: 106\r\n");

  std::vector<std::string> steps;
  for (const lcd_sim::Event& e : lcd_sim::events()) {
    if (e.kind == EventKind::DigitalWrite) steps.push_back("pin " + std::to_string(e.pin) + " " + std::to_string(e.value));
    if (e.kind == EventKind::Delay) steps.push_back("wait " + std::to_string(e.value));
    if (e.kind == EventKind::I2cWrite) steps.push_back("write reg " + std::to_string(e.bytes.at(0)));
    if (e.kind == EventKind::I2cRead) steps.push_back("read " + std::to_string(e.value));
    if (e.kind == EventKind::IsrRegister) steps.push_back("isr " + std::to_string(e.pin) + " " + std::to_string(e.value));
  }
  const std::vector<std::string> expected = {"pin 17 0", "wait 100", "pin 17 1", "wait 200",
                                             "write reg 8", "read 3", "isr 4 1"};
  EXPECT_EQ(steps, expected);
}

// No part of a failed identification read is printed, and the program can tell it failed.
TEST(TouchInit, UnansweredIdentificationPrintsAnEmptyId) {
  const struct {
    const char* name;
    lcd_sim::Faults faults;
  } cases[] = {
      {"nothing acknowledged", {.i2c_nack_all = true}},
      {"identification cut short", {.i2c_short_at = 2}},
  };
  for (const auto& c : cases) {
    bring_up_board();
    lcd_sim::set_faults(c.faults);
    EXPECT_EQ(touch_init(), "Debug : axs5106l id: \r\n") << c.name;
    EXPECT_FALSE(axs5106l_identified()) << c.name;
  }
  bring_up_board();
  touch_init();
  EXPECT_TRUE(axs5106l_identified());
}

// The gating flags live in the driver for the life of the process. Cases about their initial values
// run in a child process of their own; `require` reports from there through the exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::exit(1);
}

void before_init_every_call_reads() {
  bring_up_board();
  DEV_Digital_Write(PIN_TOUCH_RESET, 1);
  DEV_Delay_ms(200);
  lcd_sim::touch({{5, 6}});
  lcd_sim::clear_events();
  touch_data_t t = kUntouched;
  require(get_touch_data(&t) && get_touch_data(&t), "both calls return the point");
  require(reads() == 2, "each call reads the report");
  require(t.touch_num == 1 && t.coords[0].x == 5 && t.coords[0].y == 6, "the point is decoded");
  std::exit(0);
}

void first_read_after_init_happens_without_an_edge() {
  bring_up_board();
  touch_init();
  lcd_sim::clear_events();
  touch_data_t t = kUntouched;
  require(!get_touch_data(&t), "no point in the report");
  require(reads() == 1, "the first call reads once");
  require(!get_touch_data(&t), "no new report");
  require(reads() == 1, "the second call, with no edge, does not read");
  std::exit(0);
}

TEST(TouchGatingFromStart, BeforeInitEveryCallReads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(before_init_every_call_reads(), testing::ExitedWithCode(0), "");
}

TEST(TouchGatingFromStart, FirstReadAfterInitHappensWithoutAnEdge) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(first_read_after_init_happens_without_an_edge(), testing::ExitedWithCode(0), "");
}

// Gating on, with the flag taken: the state the demo's loop is in between two reports.
class TouchGating : public testing::Test {
 protected:
  void SetUp() override {
    bring_up_board();
    touch_init();
    touch_data_t drain;
    get_touch_data(&drain);
    lcd_sim::clear_events();
  }
};

TEST_F(TouchGating, NoEdgeMeansNoReadAndNoTouch) {
  touch_data_t t = kUntouched;
  EXPECT_FALSE(get_touch_data(&t));
  EXPECT_TRUE(same(t, kUntouched));
  EXPECT_EQ(bus_test::bus_event_count(), 0u);
}

TEST_F(TouchGating, AnEdgeMeansOneRegisterRead) {
  lcd_sim::touch({{300, 40}, {7, 4000}});
  lcd_sim::clear_events();
  touch_data_t t = kUntouched;
  ASSERT_TRUE(get_touch_data(&t));
  EXPECT_TRUE(same(t, {{{300, 40}, {7, 4000}}, 2}));
  const auto writes = of_kind(EventKind::I2cWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].bytes, std::vector<uint8_t>{0x01});
  ASSERT_EQ(reads(), 1u);
  EXPECT_EQ(of_kind(EventKind::I2cRead)[0].value, AXS5106L_REPORT_BYTES);
  EXPECT_FALSE(get_touch_data(&t)) << "the edge is consumed";
}

TEST_F(TouchGating, AReportWithNoPointStillConsumesTheEdge) {
  lcd_sim::touch({});
  touch_data_t t = kUntouched;
  EXPECT_FALSE(get_touch_data(&t));
  EXPECT_EQ(reads(), 1u);
  EXPECT_FALSE(get_touch_data(&t));
  EXPECT_EQ(reads(), 1u) << "no edge since: no second read";
  EXPECT_TRUE(same(t, kUntouched));
}

// A read that fails, whole or in part, is never decoded: get_touch_data says "no touch" and leaves
// the record alone, axs5106l_read_touch tells the failure and reads again on the next call.
TEST_F(TouchGating, AFailedReadIsToldAndNotDecoded) {
  for (const bus_test::FailedRead& c : bus_test::kFailedReads) {
    lcd_sim::touch({{1, 2}, {300, 400}});
    lcd_sim::set_faults(c.faults);
    touch_data_t t = kUntouched;
    EXPECT_FALSE(get_touch_data(&t)) << c.name;
    EXPECT_TRUE(same(t, kUntouched)) << c.name;
    EXPECT_EQ(of_kind(EventKind::I2cWrite).size(), 1u) << c.name << ": the same transfers as a good read";
    EXPECT_EQ(reads(), 1u) << c.name;

    lcd_sim::touch({{1, 2}, {300, 400}});
    lcd_sim::set_faults(c.faults);
    EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_FAILED) << c.name;
    EXPECT_TRUE(same(t, kUntouched)) << c.name;
    EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_OK) << c.name << ": read again without an edge";
    EXPECT_TRUE(same(t, {{{1, 2}, {300, 400}}, 2})) << c.name;
    lcd_sim::clear_events();
  }
}

// A controller that stopped answering is asked once more, then only after its next edge.
TEST_F(TouchGating, AFailedReadIsTriedOnceMore) {
  lcd_sim::touch({{1, 2}});
  lcd_sim::set_faults({.i2c_nack_all = true});
  touch_data_t t = kUntouched;
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_FAILED);
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_FAILED);
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_NO_REPORT);
  EXPECT_EQ(reads(), 2u);
  lcd_sim::set_faults({});
  lcd_sim::touch({{3, 4}});
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_OK);
  EXPECT_TRUE(same(t, {{{3, 4}, {0xCCCC, 0xDDDD}}, 1}));
}

TEST_F(TouchGating, ReadTouchTellsNoReportFromARelease) {
  touch_data_t t = kUntouched;
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_NO_REPORT);
  EXPECT_TRUE(same(t, kUntouched));
  EXPECT_EQ(bus_test::bus_event_count(), 0u);
  lcd_sim::touch({});
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_READ_OK);
  EXPECT_EQ(t.touch_num, 0);
  EXPECT_EQ(axs5106l_read_touch(&t), AXS5106L_NO_REPORT) << "the edge is consumed";
}

// Edges from the interrupt thread while the main thread reads: the hand-off must lose nothing a
// read depends on and race on nothing (run under ThreadSanitizer too).
TEST_F(TouchGating, StormOfEdgesWhileReading) {
  lcd_sim::touch({{12, 34}});
  touch_data_t drain;
  get_touch_data(&drain);

  std::atomic<bool> storm_over{false};
  std::thread storm([&storm_over] {
    for (int i = 0; i < 20000; ++i) lcd_sim::pulse_touch_interrupt(1, false);
    lcd_sim::pulse_touch_interrupt(1, true);  // returns once every queued callback has run
    storm_over = true;
  });
  int touches = 0;
  bool all_right = true;
  // A loaded machine may not run this thread at all during the storm: the storm's last edge is
  // still flagged then, so one read after it counts.
  while (!storm_over || touches == 0) {
    touch_data_t t = kUntouched;
    if (get_touch_data(&t)) {
      ++touches;
      all_right = all_right && same(t, {{{12, 34}, {0xCCCC, 0xDDDD}}, 1});
    }
  }
  storm.join();
  EXPECT_TRUE(all_right);
  EXPECT_GT(touches, 0);
  touch_data_t t;
  get_touch_data(&t);  // takes the storm's last edge, if the loop had not
  lcd_sim::clear_events();
  EXPECT_FALSE(get_touch_data(&t));
  EXPECT_EQ(bus_test::bus_event_count(), 0u);
}

}  // namespace
