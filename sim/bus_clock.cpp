/*
 * Keeps the program's clock and the times of lock-holding threads in step while transfers occupy
 * the buses. lock_key() gives a thread other than the program's a time of its own,
 * start_transfer() and end_transfer() move it, and unlock_key() stores it for the next owner.
 * Threads wait on one condition variable, so a change that can end a wait has to notify it.
 */
#include "bus_clock.h"

#include <algorithm>
#include <cmath>

namespace lcd_sim {

void BusClock::reset(bool timed) {
  timed_ = timed;
  program_ = {};
  holders_.clear();
  last_time_.clear();
  released_at_ = {};
  bus_free_ = {};
  program_waiting_ = false;
  Clock::set_thread_time(nullptr);
  changed_.notify_all();
}

// Call this only for a thread that is in holders_: the [] would otherwise add an entry with no
// keys, which the program would then wait for.
void BusClock::set_holder_time(uint64_t t) {
  holders_[std::this_thread::get_id()].time = t;
  if (timed_) Clock::set_thread_time(&t);
  changed_.notify_all();
}

uint64_t BusClock::start_transfer(Bus bus) {
  if (!timed_) return clock_.now_us();
  const auto holder = is_program() ? holders_.end() : holders_.find(std::this_thread::get_id());
  const uint64_t ready = holder != holders_.end() ? holder->second.time : clock_.program_us();
  // If the caller is ready at 500 and the bus is free at 800, the transfer starts at 800; with
  // 120.6 us it ends at 921, and the bus is taken until then.
  const uint64_t start = std::max(ready, bus_free_[bus]);
  if (holder != holders_.end()) {
    set_holder_time(start);
  } else {
    clock_.advance_to(start);
  }
  return start;
}

void BusClock::end_transfer(Bus bus, uint64_t start, double us) {
  if (!timed_) return;
  const uint64_t end = start + static_cast<uint64_t>(std::llround(us));
  bus_free_[bus] = end;
  if (!is_program() && holders_.count(std::this_thread::get_id()) != 0) {
    set_holder_time(end);
  } else {
    clock_.advance_to(end);
  }
  changed_.notify_all();
}

void BusClock::program_waits_until(std::unique_lock<std::mutex>& lock, uint64_t target) {
  if (!timed_ || !is_program()) return;
  program_waiting_ = true;
  program_target_ = target;
  changed_.notify_all();
  // With no holders the condition holds at once. The wait gives up the module's lock, which
  // holders need to move on; the clock itself is left to the caller.
  changed_.wait(lock, [&] {
    return std::all_of(holders_.begin(), holders_.end(), [&](const auto& h) { return h.second.time >= target; });
  });
  program_waiting_ = false;
}

void BusClock::holder_delay(std::unique_lock<std::mutex>& lock, unsigned int ms) {
  const auto id = std::this_thread::get_id();
  if (!timed_ || !holds_key()) return;
  if (ms > 0) {
    set_holder_time(holders_[id].time + 1000ull * ms);
    return;
  }
  // Strictly later, because a target equal to the holder's time already lets the program go on.
  // The entry is looked up again each time since reset() may have emptied the map during the wait.
  changed_.wait(lock, [&] {
    const auto h = holders_.find(id);
    return h == holders_.end() || (program_waiting_ && program_target_ > h->second.time);
  });
  if (holders_.count(id) != 0) set_holder_time(std::max(holders_[id].time, clock_.program_us()));
}

void BusClock::wait_for_no_holders(std::unique_lock<std::mutex>& lock) {
  program_waiting_ = true;
  program_target_ = UINT64_MAX;
  changed_.notify_all();
  changed_.wait(lock, [&] { return holders_.empty(); });
  program_waiting_ = false;
}

void BusClock::lock_key(int key) {
  if (key < 0 || key >= kKeys) return;
  std::mutex& k = keys_[static_cast<size_t>(key)];
  // The wait for a taken key happens without mu_, which its owner needs to finish. Announcing
  // UINT64_MAX first lets an owner in delay(0) go on and reach its unlock.
  if (!k.try_lock()) {
    {
      std::lock_guard lock(mu_);
      if (is_program()) {
        program_waiting_ = true;
        program_target_ = UINT64_MAX;
        changed_.notify_all();
      }
    }
    k.lock();
  }
  std::lock_guard lock(mu_);
  const uint64_t released = released_at_[static_cast<size_t>(key)];
  if (is_program()) {
    program_waiting_ = false;
    if (timed_) clock_.advance_to(released);
    return;
  }
  const auto id = std::this_thread::get_id();
  Holder& h = holders_[id];
  // Only the first key sets the time afresh. With a last time of 3000, the program at 5000 and the
  // key released at 7000, the thread starts at 7000.
  if (h.keys++ == 0) h.time = std::max(last_time_[id], clock_.program_us());
  set_holder_time(std::max(h.time, released));
}

void BusClock::unlock_key(int key) {
  if (key < 0 || key >= kKeys) return;
  {
    std::lock_guard lock(mu_);
    uint64_t& released = released_at_[static_cast<size_t>(key)];
    const auto h = is_program() ? holders_.end() : holders_.find(std::this_thread::get_id());
    if (h == holders_.end()) {
      released = clock_.program_us();
    } else {
      // Stored before the mutex opens below, so the next owner finds the time of this release.
      released = h->second.time;
      if (--h->second.keys == 0) {
        last_time_[h->first] = h->second.time;
        holders_.erase(h);
        Clock::set_thread_time(nullptr);
      }
    }
    changed_.notify_all();
  }
  keys_[static_cast<size_t>(key)].unlock();
}

}  // namespace lcd_sim
