// Bus time on the virtual clock, with several threads. With a Pi model chosen, every SPI and I2C
// transfer takes its modelled time: a bus carries one transfer at a time, from when both the bus
// and the caller are free. The program's thread (the one that called wiringPiSetupGpio), and any
// thread that holds no wiringPi lock, move the program's clock. A thread that holds a lock
// (piLock) is one that sends while the program goes on, such as a display's frame presenter: it
// keeps a time of its own, taken up from the program's when it takes its first lock, and from the
// time at which the lock was last released. The hand-offs are made deterministic by two waits:
//   - the program's delay() does not move its clock past a lock holder's time; it waits (in wall
//     time) for the holder to get there or to release its locks;
//   - a lock holder's delay(0) waits until the program waits for a later time (or for a lock), and
//     then takes up the program's time; a presenter calls it before it looks for a newer frame, so
//     that it sees exactly the frames presented by then.
// A program that releases nothing and never waits would stall a lock holder at delay(0); programs
// on the real board never notice either wait. Without a Pi model, transfers take no time and only
// the locks' exclusion remains.
#pragma once

#include "clock.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace lcd_sim {

class BusClock {
 public:
  enum Bus { kSpi, kI2c };
  static constexpr int kKeys = 4;  // wiringPi's lock keys 0 to 3

  BusClock(std::mutex& module_lock, Clock& clock) : mu_(module_lock), clock_(clock) {}
  BusClock(const BusClock&) = delete;
  BusClock& operator=(const BusClock&) = delete;

  // Locked: forgets every thread's time and the buses' (locks held stay held); `timed` says whether
  // transfers take time.
  void reset(bool timed);
  void set_timed(bool timed) { timed_ = timed; }
  bool timed() const { return timed_; }
  // Locked: the calling thread is the program's.
  void set_program_thread() { program_ = std::this_thread::get_id(); }

  // Locked: a transfer of `us` on `bus` by the calling thread is about to start; moves the thread's
  // time to when the bus is free for it. Returns that start.
  uint64_t start_transfer(Bus bus);
  // Locked: the transfer that started at `start` took `us`.
  void end_transfer(Bus bus, uint64_t start, double us);

  // Locked (the module's lock held by `lock`): the program is to move its clock to `target`.
  void program_waits_until(std::unique_lock<std::mutex>& lock, uint64_t target);
  // Locked: whether the calling thread (not the program's) holds a lock.
  bool holds_key() const { return !is_program() && holders_.count(std::this_thread::get_id()) != 0; }
  // Locked: the time part of a lock holder's delay(ms): its own clock moves, the program's does not.
  void holder_delay(std::unique_lock<std::mutex>& lock, unsigned int ms);
  // Locked: waits until no thread holds a lock, as a run that ends lets the frame on the wire land.
  void wait_for_no_holders(std::unique_lock<std::mutex>& lock);

  // Unlocked: piLock and piUnlock.
  void lock_key(int key);
  void unlock_key(int key);

 private:
  bool is_program() const { return std::this_thread::get_id() == program_; }
  void set_holder_time(uint64_t t);

  std::mutex& mu_;
  Clock& clock_;
  bool timed_ = false;
  std::thread::id program_;
  std::condition_variable changed_;
  std::array<std::mutex, kKeys> keys_;
  std::array<uint64_t, kKeys> released_at_{};
  // Lock-holding threads other than the program's: how many locks each holds, and its time.
  struct Holder {
    int keys = 0;
    uint64_t time = 0;
  };
  std::map<std::thread::id, Holder> holders_;
  std::map<std::thread::id, uint64_t> last_time_;  // threads that held locks before
  // What the program waits for: nothing, a time, or a lock (UINT64_MAX).
  bool program_waiting_ = false;
  uint64_t program_target_ = 0;
  std::array<uint64_t, 2> bus_free_{};
};

}  // namespace lcd_sim
