// jd9853_present and its worker thread: frames land whole and in order, the newest waiting frame
// wins, direct driver calls from other threads never split a command from its data, and
// DEV_ModuleExit lets the frame on the wire land before the worker ends. Run under ThreadSanitizer too.
#include "update_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using updates_test::kPixels;
using updates_test::shown;
using updates_test::UpdateTest;

// The pixel colours of each memory write on the wire, in order, one entry per write that carried
// pixels: the colour, or -1 when the write mixed colours.
std::vector<int> memory_write_colours(const std::vector<lcd_sim::Event>& events) {
  std::vector<int> colours;
  bool writing = false, fresh = false;
  int high = -1;
  for (const lcd_sim::Event& e : events) {
    if (e.kind != lcd_sim::EventKind::Spi) continue;
    if (!e.dc) {
      writing = e.bytes.back() == 0x2C;
      fresh = true;
      high = -1;
      continue;
    }
    if (!writing) continue;
    for (uint8_t byte : e.bytes) {
      if (high < 0) {
        high = byte;
        continue;
      }
      const int colour = (high << 8) | byte;
      high = -1;
      if (fresh) {
        colours.push_back(colour);
        fresh = false;
      } else if (colours.back() != colour) {
        colours.back() = -1;
      }
    }
  }
  return colours;
}

std::vector<uint16_t> uniform(uint16_t colour) { return std::vector<uint16_t>(kPixels, swap_uint16(colour)); }

TEST_F(UpdateTest, PresentedFramesLandWholeInOrderAndTheLastOneStays) {
  constexpr int kFrames = 60;
  std::vector<std::vector<uint16_t>> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back(uniform(static_cast<uint16_t>(0x1000 + 0x0101 * i)));
  for (const auto& frame : frames) jd9853_present(frame.data());
  jd9853_present_wait();

  const std::vector<int> colours = memory_write_colours(take_events());
  ASSERT_FALSE(colours.empty());
  int previous = -1;
  for (int colour : colours) {
    ASSERT_NE(colour, -1) << "a memory write mixed two frames";
    EXPECT_GT(colour, previous) << "frames landed out of order";
    previous = colour;
  }
  EXPECT_EQ(colours.back(), 0x1000 + 0x0101 * (kFrames - 1));
  expect_panel_shows(shown(frames.back()), "after present_wait");
  expect_wire_shows(shown(frames.back()), "after present_wait");
}

TEST_F(UpdateTest, TheNewestWaitingFrameReplacesOlderOnes) {
  const auto a = uniform(0x1111), b = uniform(0x2222), c = uniform(0x3333);
  // While this thread holds the bus, the worker can take at most the first frame: it cannot send it.
  DEV_SPI_Lock();
  jd9853_present(a.data());
  jd9853_present(b.data());
  jd9853_present(c.data());
  DEV_SPI_Unlock();
  jd9853_present_wait();
  const std::vector<int> colours = memory_write_colours(take_events());
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back(), 0x3333);
  for (int colour : colours) EXPECT_NE(colour, 0x2222) << "the frame replaced while waiting went out";
  EXPECT_LE(colours.size(), 2u);
}

TEST_F(UpdateTest, DirectDriverCallsFromAnotherThreadDoNotSplitTheWorkersCommands) {
  std::vector<std::vector<uint16_t>> frames;
  for (int i = 0; i < 20; ++i) frames.push_back(uniform(static_cast<uint16_t>(0x4000 + i)));
  std::thread other([] {
    for (int i = 0; i < 40; ++i) jd9853_draw_rectangle(0, 0, 3, 3, 0xF800);
  });
  for (const auto& frame : frames) jd9853_present(frame.data());
  other.join();
  jd9853_present_wait();
  // Every command with parameters got them whole, before the next command: the stream decodes.
  const std::vector<lcd_sim::Event> events = take_events();
  uint8_t command = 0;
  size_t params = 0;
  for (const lcd_sim::Event& e : events) {
    if (e.kind != lcd_sim::EventKind::Spi) continue;
    if (!e.dc) {
      if (command == 0x2A || command == 0x2B) {
        ASSERT_EQ(params, 4u) << "a range command lost its bytes";
      }
      command = e.bytes.back();
      params = 0;
    } else {
      params += e.bytes.size();
    }
  }
  EXPECT_EQ(updates_test::errors_but_refusals(events), std::vector<std::string>{});
}

TEST_F(UpdateTest, ModuleExitLetsTheFrameOnTheWireLandThenStopsTheWorker) {
  const auto a = uniform(0x5A5A);
  jd9853_present(a.data());
  DEV_ModuleExit();
  expect_panel_shows(shown(a), "after DEV_ModuleExit");
  lcd_sim::clear_events();
  jd9853_present_wait();  // no worker: returns at once
  EXPECT_TRUE(lcd_sim::events().empty()) << "nothing is sent after the worker stopped";

  // Presenting again starts a new worker.
  const auto b = uniform(0x0F0F);
  jd9853_present(b.data());
  jd9853_present_wait();
  expect_panel_shows(shown(b), "after a second start");
}

// On the virtual clock with the Pi 4's bus time: the wire runs while the program waits, and the
// run repeats to the microsecond.
TEST_F(UpdateTest, OnTheVirtualClockTheWireRunsWhileTheProgramWaitsAndRunsRepeat) {
  const auto a = uniform(0x1234), b = uniform(0x4321), c = uniform(0x5555);
  const auto run = [&](bool present) {
    EXPECT_EQ(bus_test::fresh_board(), 0);
    jd9853_init();
    jd9853_flush_changed(a.data());
    lcd_sim::set_bus_timing(lcd_sim::BusTiming::Pi4);
    lcd_sim::clear_events();
    const uint64_t start = lcd_sim::program_time_us();
    for (const auto* frame : {&b, &c}) {
      present ? jd9853_present(frame->data()) : static_cast<void>(jd9853_flush_changed(frame->data()));
      DEV_Delay_ms(10);
    }
    jd9853_present_wait();
    const uint64_t elapsed = lcd_sim::program_time_us() - start;
    std::vector<uint64_t> times;
    for (const lcd_sim::Event& e : lcd_sim::events()) times.push_back(e.time_us);
    // The two threads' events interleave in the recorder as the host ran them; their times do not move.
    std::sort(times.begin(), times.end());
    DEV_ModuleExit();
    lcd_sim::set_bus_timing(lcd_sim::BusTiming::None);
    return std::make_pair(elapsed, times);
  };
  const auto [flushed, flush_times] = run(false);
  const auto [presented, present_times] = run(true);
  // Two whole frames on the wire either way; presented, both waits overlap the wire.
  EXPECT_GT(flushed, 2 * 25000u + 2 * 10000u);
  EXPECT_EQ(flushed - presented, 2 * 10000u);
  EXPECT_EQ(run(true).second, present_times) << "a second run keeps every event's time";
  EXPECT_EQ(run(false).second, flush_times);
}

}  // namespace
