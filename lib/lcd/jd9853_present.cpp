// Drawing while the wire is busy: a worker thread sends the newest presented frame as
// jd9853_flush_changed would, while the program draws the next one.
#include "DEV_Config.h"
#include "jd9853.h"
#include "jd9853_bus.h"

#include "message_emit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using jd9853_internal::kPanelPixels;

// Shared by the presenting threads and the worker, all under `lock`.
struct Presenter {
  std::mutex lock;
  std::condition_variable work;   // a frame waits, or the worker is to stop
  std::condition_variable shown;  // a frame has landed
  std::vector<uint16_t> waiting = std::vector<uint16_t>(kPanelPixels);
  bool frame_waiting = false;
  bool busy = false;  // the worker holds the present lock
  bool stopping = false;
  bool running = false;
  uint64_t presented = 0;  // frames presented so far
  uint64_t landed = 0;     // the number of the last frame shown (frames replaced while waiting count as shown)
  std::thread worker;
};

// Never destroyed: the worker may still be sending when the process exits without DEV_ModuleExit.
Presenter &presenter() {
  static Presenter *p = new Presenter();
  return *p;
}

void work() {
  Presenter &p = presenter();
  std::vector<uint16_t> frame(kPanelPixels);
  std::unique_lock lock(p.lock);
  for (;;) {
    p.work.wait(lock, [&] { return p.frame_waiting || p.stopping; });
    if (!p.frame_waiting) break;
    lock.unlock();
    DEV_Present_Lock();
    lock.lock();
    p.busy = true;
    p.shown.notify_all();
    while (p.frame_waiting) {
      // Taken whole under the lock: a frame presented from now on waits for the next turn.
      frame.swap(p.waiting);
      p.frame_waiting = false;
      const uint64_t number = p.presented;
      lock.unlock();
      jd9853_flush_changed(frame.data());
      // No wait on the board; on the simulator's virtual clock it lets the program catch up with
      // the wire, so that the frames presented meanwhile are exactly those presented by now.
      DEV_Delay_ms(0);
      lock.lock();
      p.landed = number;
      p.shown.notify_all();
    }
    p.busy = false;
    lock.unlock();
    DEV_Present_Unlock();
    lock.lock();
  }
}

// The exit hook: the frames presented so far land, then the worker ends.
void stop() {
  jd9853_present_wait();
  Presenter &p = presenter();
  std::thread worker;
  {
    std::lock_guard lock(p.lock);
    if (!p.running) return;
    p.stopping = true;
    p.running = false;
    worker = std::move(p.worker);
  }
  p.work.notify_all();
  worker.join();
  {
    std::lock_guard lock(p.lock);
    p.stopping = false;
  }
  p.shown.notify_all();
}

}  // namespace

void jd9853_present(const uint16_t *cells) {
  if (cells == nullptr) return;
  Presenter &p = presenter();
  {
    std::unique_lock lock(p.lock);
    // A worker being stopped by DEV_ModuleExit finishes first; this frame gets a new one.
    p.shown.wait(lock, [&] { return !p.stopping; });
    std::copy_n(cells, kPanelPixels, p.waiting.begin());
    p.frame_waiting = true;
    const uint64_t number = ++p.presented;
    if (!p.running) {
      p.running = true;
      p.worker = std::thread(work);
      DEV_Register_Exit_Hook(stop);
    }
    p.work.notify_one();
    // An idle worker is woken and holds its lock before this returns (a thread switch on the
    // board), so that no delay of the program's can slip in before the frame is on its way.
    p.shown.wait(lock, [&] { return p.busy || p.landed >= number; });
  }
}

int jd9853_present_wait(void) {
  if (DEV_SPI_Held()) {
    static std::atomic<bool> said{false};
    lcd_message::say_once(said, LCD_MESSAGE_ERROR,
                          "jd9853_present_wait: refused while this thread holds the SPI lock (DEV_SPI_Lock), which "
                          "the frame on its way needs: call DEV_SPI_Unlock first");
    return -1;
  }
  // The worker holds the lock until no frame waits; taking it is the wait the simulator can see.
  DEV_Present_Lock();
  DEV_Present_Unlock();
  Presenter &p = presenter();
  std::unique_lock lock(p.lock);
  const uint64_t last = p.presented;
  p.shown.wait(lock, [&] { return p.landed >= last || !p.running; });
  return 0;
}
