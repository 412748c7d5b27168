// The loop: poll the touch panel through the idle state every few milliseconds, read the sources
// and present the page when the refresh is due or the page changes.
#include "dashboard.h"

#include <cstdio>
#include <vector>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "gesture.h"
#include "idle.h"
#include "jd9853.h"
#include "pages.h"

namespace dashboard {
namespace {

// The controller reports every 10 ms while a finger is down: half that keeps swipes whole.
constexpr uint32_t kPollMs = 5;

struct State {
  const Config& config;
  const RunOptions& options;
  uint32_t start_ms = 0;
  size_t page = 0;
  Reading reading;
  History history;
  uint32_t sampled_ms = 0;
};

std::time_t wall_time(const State& s, uint32_t now_ms) {
  if (!s.options.start_time) return std::time(nullptr);
  return *s.options.start_time + static_cast<std::time_t>((now_ms - s.start_ms) / 1000);
}

void sample(State* s, uint32_t now_ms) {
  const double seconds = (now_ms - s->sampled_ms) / 1000.0;
  Reading next = read_all(s->options.root, s->config.mount, &s->reading, seconds);
  s->reading = std::move(next);
  s->sampled_ms = now_ms;
  if (s->reading.cpu_total) {
    s->history.cpu.push_back(*s->reading.cpu_total);
    if (s->history.cpu.size() > kHistoryLength) s->history.cpu.pop_front();
  }
}

void show(const State& s, uint32_t now_ms, std::vector<uint16_t>* canvas) {
  const Page page = s.config.pages[s.page];
  draw(layout(page, s.config, s.reading, s.history, wall_time(s, now_ms), Paint.Width, Paint.Height),
       s.config.colors.background);
  jd9853_present(canvas->data());
}

}  // namespace

int run(const Config& config, const RunOptions& options) {
  if (DEV_ModuleInit() != 0) return 1;
  jd9853_init();
  axs5106l_init();
  // The program is of use without touch, but whoever taps it must learn why nothing happens.
  if (!axs5106l_identified()) {
    std::fputs("lcd-dashboard: the touch controller does not answer at I2C address 0x63, touch is off: check the module's "
               "seating and the wiring\n", stderr);
  }
  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, config.rotation, config.colors.background, 16);

  State s{config, options, 0, 0, {}, {}, 0};
  s.start_ms = DEV_Millis();
  s.page = options.first_page < config.pages.size() ? options.first_page : 0;
  lcd_idle_t idle;
  lcd_idle_init(&idle, &config.idle, s.start_ms);
  gesture_tracker_t tracker;
  gesture_init(&tracker);

  s.reading = read_all(options.root, config.mount, nullptr, 0);
  s.sampled_ms = s.start_ms;
  show(s, s.start_ms, &canvas);
  uint32_t due_ms = s.start_ms + config.refresh_ms;
  bool was_dark = false;
  for (;;) {
    const uint32_t now = DEV_Millis();
    if (options.run_for_ms && now - s.start_ms >= options.run_for_ms) break;
    if (options.stop && options.stop->load()) break;
    lcd_idle_poll_gestures(&idle, &tracker, &Paint, now);
    bool redraw = false;
    for (gesture_event_t e; (e = gesture_next(&tracker)).kind != GESTURE_NONE;) {
      const size_t n = config.pages.size();
      if (e.kind == GESTURE_SWIPE_LEFT) s.page = (s.page + 1) % n;
      if (e.kind == GESTURE_SWIPE_RIGHT) s.page = (s.page + n - 1) % n;
      redraw = redraw || e.kind == GESTURE_SWIPE_LEFT || e.kind == GESTURE_SWIPE_RIGHT;
    }
    if (static_cast<int32_t>(now - due_ms) >= 0) {
      sample(&s, now);
      // A refresh that fell behind (a slow bus, a busy machine) starts again from now.
      due_ms = static_cast<int32_t>(now - due_ms) >= static_cast<int32_t>(config.refresh_ms) ? now + config.refresh_ms
                                                                                            : due_ms + config.refresh_ms;
      redraw = true;
    }
    // Dark, the panel is not looked at: nothing is sent until a touch wakes it.
    const bool dark = idle.state == LCD_IDLE_DARK;
    if ((redraw || was_dark) && !dark) show(s, now, &canvas);
    was_dark = dark;
    DEV_Delay_ms(kPollMs);
  }
  jd9853_present_wait();
  DEV_ModuleExit();
  return 0;
}

}  // namespace dashboard
