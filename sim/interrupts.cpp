/*
 * Hands edges from the raising thread to a thread per pin through two counters: raise() adds to
 * raised, and run() calls the callback until handled catches up. One mutex guards the list of
 * pins, another each pin's counters.
 */
#include "interrupts.h"

namespace lcd_sim {
namespace {

// wiringPi's edge modes.
constexpr int kEdgeFalling = 1;
constexpr int kEdgeRising = 2;
constexpr int kEdgeBoth = 3;

}  // namespace

int Interrupts::add(int pin, int mode, void (*callback)()) {
  std::lock_guard lock(mu_);
  for (const auto& line : lines_) {
    if (line->pin == pin) return -1;
  }
  auto line = std::make_unique<Line>();
  line->pin = pin;
  line->mode = mode;
  line->callback = callback;
  // The thread keeps this pointer, which stays valid when the list grows because each Line has its
  // own allocation.
  line->thread = std::thread(run, line.get());
  lines_.push_back(std::move(line));
  return 0;
}

bool Interrupts::wants(int pin, bool falling) const {
  std::lock_guard lock(mu_);
  for (const auto& line : lines_) {
    if (line->pin == pin) {
      return line->mode == kEdgeBoth || line->mode == (falling ? kEdgeFalling : kEdgeRising);
    }
  }
  return false;
}

void Interrupts::raise(int pin, int edges, bool wait) {
  Line* target = nullptr;
  {
    std::lock_guard lock(mu_);
    for (const auto& line : lines_) {
      if (line->pin == pin) target = line.get();
    }
  }
  if (!target || edges <= 0) return;
  std::unique_lock lock(target->mu);
  target->raised += static_cast<uint64_t>(edges);
  // With 5 raised before and 3 edges now, the ticket is 8; edges queued later do not prolong the
  // wait.
  const uint64_t ticket = target->raised;
  target->cv.notify_all();
  if (wait) target->cv.wait(lock, [&] { return target->handled >= ticket || target->stop; });
}

void Interrupts::stop_all() {
  std::vector<std::unique_ptr<Line>> lines;
  {
    std::lock_guard lock(mu_);
    lines.swap(lines_);
  }
  for (auto& line : lines) {
    {
      std::lock_guard lock(line->mu);
      line->stop = true;
    }
    line->cv.notify_all();
    line->thread.join();
  }
}

void Interrupts::run(Line* line) {
  std::unique_lock lock(line->mu);
  for (;;) {
    line->cv.wait(lock, [line] { return line->handled < line->raised || line->stop; });
    // Stopping alone does not end the loop: queued edges run first.
    if (line->handled == line->raised) return;
    // Unlocked so that more edges can be queued while the callback runs.
    lock.unlock();
    line->callback();
    lock.lock();
    ++line->handled;
    line->cv.notify_all();
  }
}

}  // namespace lcd_sim
