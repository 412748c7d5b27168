// A thread holds the SPI lock while the presenter's worker has a frame to send: waiting for the
// frame, or for the worker to stop, would never end. Both calls refuse at once and say so once;
// once the lock is given back, the frame lands and the worker stops. The module runs on the clock
// LCD_SIM_CLOCK names (no lcd_sim::reset, which would choose the virtual one).
#include "DEV_Config.h"
#include "jd9853.h"
#include "lcd_message.h"
#include "lcd_sim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

namespace {

void record(int kind, const char *text, void *user) {
  if (kind == LCD_MESSAGE_ERROR) static_cast<std::vector<std::string> *>(user)->push_back(text);
}

// f()'s result, or the end of the process when it has not returned after a while: the thread is
// stuck and cannot be joined.
template <class F>
auto returns(F f) {
  auto result = std::async(std::launch::async, f);
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fputs("lock order: the call did not return (deadlock)\n", stderr);
    std::_Exit(1);
  }
  return result.get();
}

TEST(LockOrder, HoldingTheSpiLockWhileAFrameIsOnItsWayIsAnErrorNotAHang) {
  std::vector<std::string> errors;
  lcd_set_message_sink(record, &errors);
  ASSERT_EQ(DEV_ModuleInit(), 0);
  jd9853_init();
  const std::vector<uint16_t> frame(size_t{JD9853_WIDTH} * JD9853_HEIGHT, swap_uint16(0x07E0));

  // The same thread holds the lock throughout, so the calls run on it, not on returns()'s thread.
  const auto [waited, exited, waited_again, exited_again] = returns([&] {
    DEV_SPI_Lock();
    jd9853_present(frame.data());  // the worker takes the frame and stops at the SPI lock
    const int w = jd9853_present_wait();
    const int e = DEV_ModuleExit();
    const int w2 = jd9853_present_wait();
    const int e2 = DEV_ModuleExit();
    DEV_SPI_Unlock();
    return std::make_tuple(w, e, w2, e2);
  });
  EXPECT_EQ(waited, -1);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(waited_again, -1);
  EXPECT_EQ(exited_again, 1);
  ASSERT_EQ(errors.size(), 2u) << "each refusal is said once";
  EXPECT_EQ(errors[0].rfind("jd9853_present_wait: refused while this thread holds the SPI lock", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("DEV_ModuleExit: refused while this thread holds the SPI lock", 0), 0u) << errors[1];

  EXPECT_EQ(returns([] { return jd9853_present_wait(); }), 0);
  EXPECT_EQ(lcd_sim::panel_pixel(0, 0), 0x07E0);
  EXPECT_EQ(returns([] { return static_cast<int>(DEV_ModuleExit()); }), 0);
  lcd_set_message_sink(nullptr, nullptr);
}

}  // namespace
