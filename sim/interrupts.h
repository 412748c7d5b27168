// The interrupt registry: one thread per registered pin, as wiringPi has, that runs the program's
// callback once per edge. The callback never runs on the thread that raised the edge.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lcd_sim {

class Interrupts {
 public:
  Interrupts() = default;
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;
  ~Interrupts() { stop_all(); }

  // Returns -1 when the pin already has a callback (wiringPi allows one per pin).
  int add(int pin, int mode, void (*callback)());
  // True when an edge of this kind on this pin has a callback.
  bool wants(int pin, bool falling) const;
  // Queues `edges` callback runs on the pin's thread; with `wait`, returns once they have run.
  void raise(int pin, int edges, bool wait);
  // Ends every pin's thread (after the callbacks already queued).
  void stop_all();

 private:
  struct Line {
    int pin = 0;
    int mode = 0;
    void (*callback)() = nullptr;
    std::mutex mu;
    std::condition_variable cv;
    uint64_t raised = 0;
    uint64_t handled = 0;
    bool stop = false;
    std::thread thread;
  };
  static void run(Line* line);

  mutable std::mutex mu_;
  std::vector<std::unique_ptr<Line>> lines_;
};

}  // namespace lcd_sim
