// Plays a touch script on the simulated clock. On the virtual clock the program's delay() plays the
// reports due in its wait, moving the clock to each report's time and waiting for the interrupt
// callbacks, so runs repeat exactly. On the real clock a hardware thread raises each report on its
// own time, whatever the program is doing, as the touch controller does.
#pragma once

#include "clock.h"
#include "script.h"
#include "touch_model.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace lcd_sim {

class Scheduler {
 public:
  // Takes a report into the touch controller; runs under the module's lock and returns the
  // interrupt edges to raise.
  using Deliver = std::function<int(const Report& report)>;
  // Raises those edges; runs without the lock, waiting for the callbacks when `wait`.
  using Raise = std::function<void(int edges, bool wait)>;

  Scheduler(std::mutex& module_lock, Clock& clock, Deliver deliver, Raise raise)
      : mu_(module_lock), clock_(clock), deliver_(std::move(deliver)), raise_(std::move(raise)) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Locked: the script to play from the start; a real clock starts the hardware thread for it.
  void load(ReportStream script);
  // Unlocked: ends the hardware thread, if running.
  void stop();
  // Unlocked: plays every report due by `until`.
  void run_until(uint64_t until, bool wait);
  // Locked: every report played and `settle_us` gone by since the last.
  bool done(uint64_t settle_us) const;

 private:
  void hardware_thread();

  std::mutex& mu_;
  Clock& clock_;
  Deliver deliver_;
  Raise raise_;
  ReportStream script_;
  std::thread hardware_;
  std::condition_variable hardware_cv_;
  bool hardware_stop_ = false;
};

}  // namespace lcd_sim
