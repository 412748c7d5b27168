/*
 * Feeds scheduled touch reports to the module. Both ways of playing meet in run_until: it is
 * called with a deadline, and on a real clock hardware_thread sleeps until the next report is due
 * and then calls it. The script is read and advanced under the module lock, and the edges are
 * raised after it is released.
 */
#include "scheduler.h"

#include <chrono>

namespace lcd_sim {
namespace {

// How often the hardware thread looks for the file a script waits for.
constexpr std::chrono::milliseconds kWaitPoll{5};

}  // namespace

void Scheduler::load(ReportStream script) {
  script_ = std::move(script);
  if (!clock_.is_virtual() && (script_.peek() || script_.waiting_for())) {
    hardware_stop_ = false;
    hardware_ = std::thread([this] { hardware_thread(); });
  }
}

void Scheduler::stop() {
  {
    std::lock_guard lock(mu_);
    hardware_stop_ = true;
  }
  hardware_cv_.notify_all();
  // Joined outside the lock, since the thread must take it again to leave its wait.
  if (hardware_.joinable()) hardware_.join();
}

bool Scheduler::done(uint64_t settle_us) const {
  return !script_.peek() && !script_.waiting_for() && clock_.now_us() >= script_.last_time_us() + settle_us;
}

void Scheduler::run_until(uint64_t until, bool wait) {
  for (;;) {
    int edges = 0;
    {
      std::lock_guard lock(mu_);
      script_.open_wait(clock_.now_us());
      const ScheduledReport* due = script_.peek();
      if (!due || due->time_us > until) return;
      if (clock_.is_virtual()) clock_.advance_to(due->time_us);
      edges = deliver_(Axs5106lModel::encode(due->points));
      script_.pop();
    }
    raise_(edges, wait);
  }
}

void Scheduler::hardware_thread() {
  std::unique_lock lock(mu_);
  while (!hardware_stop_ && (script_.peek() || script_.waiting_for())) {
    const auto until = script_.peek() ? clock_.wall_time(script_.peek()->time_us) : std::chrono::steady_clock::now() + kWaitPoll;
    if (hardware_cv_.wait_until(lock, until, [this] { return hardware_stop_; })) break;
    // run_until takes this same mutex itself, so it has to be free here.
    lock.unlock();
    run_until(clock_.now_us(), false);
    lock.lock();
  }
}

}  // namespace lcd_sim
