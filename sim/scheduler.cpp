#include "scheduler.h"

namespace lcd_sim {

void Scheduler::load(ReportStream script) {
  script_ = std::move(script);
  if (!clock_.is_virtual() && script_.peek()) {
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
  if (hardware_.joinable()) hardware_.join();
}

bool Scheduler::done(uint64_t settle_us) const {
  return !script_.peek() && clock_.now_us() >= script_.last_time_us() + settle_us;
}

void Scheduler::run_until(uint64_t until, bool wait) {
  for (;;) {
    int edges = 0;
    {
      std::lock_guard lock(mu_);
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
  while (!hardware_stop_ && script_.peek()) {
    const uint64_t due = script_.peek()->time_us;
    if (hardware_cv_.wait_until(lock, clock_.wall_time(due), [this] { return hardware_stop_; })) break;
    lock.unlock();
    run_until(clock_.now_us(), false);
    lock.lock();
  }
}

}  // namespace lcd_sim
