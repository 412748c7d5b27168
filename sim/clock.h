// Simulated time since the board was set up: the wall clock, or a virtual clock that only delay()
// moves, so scripted runs are fast and repeatable.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace lcd_sim {

class Clock {
 public:
  explicit Clock(bool is_virtual = false) { restart(is_virtual); }

  void restart(bool is_virtual);
  bool is_virtual() const { return virtual_; }
  // The calling thread's time: its own, where it has one (set_thread_time), or the program's.
  uint64_t now_us() const;
  // The program's time, whichever thread asks.
  uint64_t program_us() const;
  // Virtual clock only: gives the calling thread a time of its own (a thread that sends on a bus
  // while the program goes on), or takes it back (null).
  static void set_thread_time(const uint64_t* t);
  // Virtual clock only: moves time forward to `t` (never back).
  void advance_to(uint64_t t);
  std::chrono::steady_clock::time_point wall_time(uint64_t t) const {
    return start_ + std::chrono::microseconds(t);
  }

 private:
  bool virtual_ = false;
  std::chrono::steady_clock::time_point start_;
  std::atomic<uint64_t> virtual_now_{0};
};

}  // namespace lcd_sim
