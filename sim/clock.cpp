/*
 * Gives time in microseconds since restart(), from the wall clock or from an atomic counter that
 * advance_to() moves; on the virtual clock a thread's own time comes first.
 */
#include "clock.h"

namespace lcd_sim {
namespace {

thread_local bool has_own_time = false;
thread_local uint64_t own_time = 0;

}  // namespace

void Clock::set_thread_time(const uint64_t* t) {
  has_own_time = t != nullptr;
  own_time = t ? *t : 0;
}

void Clock::restart(bool is_virtual) {
  virtual_ = is_virtual;
  start_ = std::chrono::steady_clock::now();
  virtual_now_.store(0);
}

uint64_t Clock::now_us() const {
  if (virtual_ && has_own_time) return own_time;
  return program_us();
}

uint64_t Clock::program_us() const {
  if (virtual_) return virtual_now_.load();
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void Clock::advance_to(uint64_t t) {
  uint64_t now = virtual_now_.load();
  // A failed exchange reloads now, so a thread that finds the counter past t leaves it alone.
  while (now < t && !virtual_now_.compare_exchange_weak(now, t)) {
  }
}

}  // namespace lcd_sim
