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
  uint64_t now_us() const;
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
