// The live window, on SDL2. One thread owns everything SDL: it opens the window, draws the latest
// picture, and turns the mouse into touch reports. The program's thread only hands pictures over.
#include "window.h"

#include "exit_policy.h"
#include "lcd_colour.h"
#include "lcd_sim_types.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace lcd_sim {
namespace {

constexpr int kReportPeriodMs = 10;   // the touch controller's report interval while a finger is down
constexpr int kFullBacklight = 1024;  // wiringPi's default PWM range
constexpr int kIdleWaitMs = 100;
// A controller scanning every 10 ms never sees a contact shorter than that, and a click of xdotool lasts
// no time at all; a finger stays down for three reports at least, so every click is a touch.
constexpr uint32_t kMinContactMs = 3 * kReportPeriodMs;

// What the program's thread hands to the window thread.
struct Shared {
  std::mutex mu;
  std::vector<uint16_t> panel = std::vector<uint16_t>(size_t{kPanelColumns} * kPanelRows, 0);
  int backlight = kFullBacklight;
  bool fresh = false;
  bool stop = false;
  uint32_t wake_event = 0;
};

// The backlight scales the light the panel gives, so the scaling is done on linear light and the
// result encoded as sRGB again: at half level white shows as 188, not 128.
std::array<uint8_t, 256> backlight_table(int level) {
  const double share = std::clamp(level, 0, kFullBacklight) / static_cast<double>(kFullBacklight);
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double c = v / 255.0;
    const double linear = (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)) * share;
    const double encoded = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    table[static_cast<size_t>(v)] = static_cast<uint8_t>(std::lround(encoded * 255));
  }
  return table;
}

// A finger per mouse button: where it is, and whether its button is held.
struct Finger {
  bool down = false;
  bool lifting = false;  // its button is up, but the contact has not lasted kMinContactMs yet
  uint32_t down_at = 0;  // SDL ticks
  int x = 0;
  int y = 0;
};

class Window {
 public:
  Window(std::shared_ptr<Shared> shared, int scale, TouchInput touch)
      : shared_(std::move(shared)), scale_(scale), touch_(std::move(touch)) {}

  // Runs until stopped; `ready` says whether the window could be opened.
  void run(std::promise<bool> ready) {
    if (!open()) {
      std::fprintf(stderr, "lcd-sim: LCD_SIM_WINDOW: cannot open a window (%s); running without it\n", SDL_GetError());
      SDL_Quit();
      ready.set_value(false);
      return;
    }
    ready.set_value(true);
    uint32_t next_report = 0;
    while (!stopped()) {
      const int wait = touching() ? std::max(0, static_cast<int>(next_report - SDL_GetTicks())) : kIdleWaitMs;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, wait)) {
        do handle(event);
        while (SDL_PollEvent(&event));
      }
      lift_due();
      if (touch_changed_ || (touching() && SDL_TICKS_PASSED(SDL_GetTicks(), next_report))) {
        report();
        next_report = SDL_GetTicks() + kReportPeriodMs;
      }
      draw();
    }
    close();
  }

 private:
  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp, blocky pixels
    // A signal belongs to the program under test, not to the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      SDL_SetError("no display: DISPLAY and WAYLAND_DISPLAY are not set");
      return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // SDL falls back on drivers that draw nowhere; a window nobody can see is no window.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
      SDL_SetError("no display: SDL found only its '%s' video driver", SDL_GetCurrentVideoDriver());
      return false;
    }
    window_ = SDL_CreateWindow("LCD module (simulated)", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kPanelColumns * scale_, kPanelRows * scale_, 0);
    if (window_ == nullptr) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kPanelColumns, kPanelRows);
    if (texture_ == nullptr) return false;
    dirty_ = true;
    return true;
  }

  void close() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool stopped() {
    std::lock_guard lock(shared_->mu);
    return shared_->stop;
  }

  void handle(const SDL_Event &event) {
    switch (event.type) {
      case SDL_QUIT:
        end_as_killed();
        break;
      case SDL_WINDOWEVENT:
        dirty_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        press(event.button);
        break;
      case SDL_MOUSEMOTION:
        move(event.motion.x, event.motion.y);
        break;
      default:
        if (event.type == shared_->wake_event) dirty_ = true;
        break;
    }
  }

  bool touching() const { return fingers_[0].down || fingers_[1].down; }

  void press(const SDL_MouseButtonEvent &button) {
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return;
    int &held = held_by_[button.button == SDL_BUTTON_LEFT ? 0 : 1];
    if (button.type == SDL_MOUSEBUTTONDOWN) {
      const bool second = button.button == SDL_BUTTON_RIGHT || (SDL_GetModState() & KMOD_CTRL) != 0;
      held = moving_ = second ? 1 : 0;
      Finger &finger = fingers_[static_cast<size_t>(held)];
      finger = {true, false, SDL_GetTicks(), 0, 0};
      place(finger, button.x, button.y);
      touch_changed_ = true;
    } else if (held >= 0) {
      fingers_[static_cast<size_t>(held)].lifting = true;
      held = -1;
      lift_due();
    }
  }

  // Lifts the fingers whose buttons are up once their contact has lasted long enough.
  void lift_due() {
    for (Finger &finger : fingers_) {
      if (finger.down && finger.lifting && SDL_TICKS_PASSED(SDL_GetTicks(), finger.down_at + kMinContactMs)) {
        finger.down = finger.lifting = false;
        touch_changed_ = true;
      }
    }
  }

  // The pointer carries the finger pressed last; one pressed before rests where it is.
  void move(int x, int y) {
    Finger &finger = fingers_[static_cast<size_t>(moving_)];
    if (!finger.down || finger.lifting) return;
    place(finger, x, y);
    touch_changed_ = true;
  }

  void place(Finger &finger, int x, int y) const {
    finger.x = std::clamp(x / scale_, 0, kPanelColumns - 1);
    finger.y = std::clamp(y / scale_, 0, kPanelRows - 1);
  }

  void report() {
    touch_changed_ = false;
    std::vector<TouchPoint> points;
    for (const Finger &f : fingers_) {
      // The controller's x axis runs against the panel's columns on this module.
      if (f.down) points.push_back({static_cast<uint16_t>(kPanelColumns - 1 - f.x), static_cast<uint16_t>(f.y)});
    }
    if (points.empty() && !was_touching_) return;
    was_touching_ = !points.empty();
    touch_(points);
  }

  void draw() {
    {
      std::lock_guard lock(shared_->mu);
      if (shared_->fresh) {
        panel_ = shared_->panel;
        if (shared_->backlight != level_) {
          level_ = shared_->backlight;
          table_ = backlight_table(level_);
        }
        shared_->fresh = false;
        dirty_ = true;
      }
    }
    if (!dirty_) return;
    dirty_ = false;
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < kPanelRows; ++y) {
      auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + y * pitch);
      for (int x = 0; x < kPanelColumns; ++x) {
        // The same 8-bit channels as the panel's PNG, then dimmed by the backlight.
        uint8_t rgb[3];
        lcd_rgb888(panel_[static_cast<size_t>(y) * kPanelColumns + static_cast<size_t>(x)], rgb);
        row[x] = uint32_t{table_[rgb[0]]} << 16 | uint32_t{table_[rgb[1]]} << 8 | table_[rgb[2]];
      }
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  std::shared_ptr<Shared> shared_;
  const int scale_;
  TouchInput touch_;
  SDL_Window *window_ = nullptr;
  SDL_Renderer *renderer_ = nullptr;
  SDL_Texture *texture_ = nullptr;
  std::vector<uint16_t> panel_ = std::vector<uint16_t>(size_t{kPanelColumns} * kPanelRows, 0);
  int level_ = kFullBacklight;
  std::array<uint8_t, 256> table_ = backlight_table(kFullBacklight);
  bool dirty_ = false;
  std::array<Finger, 2> fingers_{};
  int moving_ = 0;                      // the finger the pointer carries
  std::array<int, 2> held_by_{-1, -1};  // the finger each button holds down (left, right), or -1
  bool touch_changed_ = false;
  bool was_touching_ = false;
};

class WindowSink : public FrameSink {
 public:
  WindowSink(std::shared_ptr<Shared> shared, std::thread thread)
      : shared_(std::move(shared)), thread_(std::move(thread)) {}

  // The sink goes while the module is locked, and the window thread may be waiting for that lock
  // to hand in a touch report: so it is told to stop and left to finish on its own.
  ~WindowSink() override {
    {
      std::lock_guard lock(shared_->mu);
      shared_->stop = true;
    }
    wake();
    thread_.detach();
  }

  void show(const Frame &frame) override { take(frame); }
  // The window stays up with the last picture until the process ends.
  void finish(const Frame &frame) override { take(frame); }

 private:
  void take(const Frame &frame) {
    {
      std::lock_guard lock(shared_->mu);
      shared_->panel = *frame.panel;
      shared_->backlight = frame.backlight;
      shared_->fresh = true;
    }
    wake();
  }

  void wake() {
    SDL_Event event{};
    event.type = shared_->wake_event;
    SDL_PushEvent(&event);
  }

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FrameSink> make_window(int scale, TouchInput touch) {
  auto shared = std::make_shared<Shared>();
  shared->wake_event = SDL_RegisterEvents(1);
  std::promise<bool> ready;
  std::future<bool> opened = ready.get_future();
  std::thread thread(
      [shared, scale, input = std::move(touch), ready = std::move(ready)]() mutable {
        Window(shared, scale, std::move(input)).run(std::move(ready));
      });
  if (!opened.get()) {
    thread.join();
    return nullptr;
  }
  return std::make_unique<WindowSink>(std::move(shared), std::move(thread));
}

}  // namespace lcd_sim

// Linking the window library brings this in (its link options name it), and with it the start-up
// that installs the window in the presenter.
extern "C" const int lcd_sim_window_linked = [] {
  lcd_sim::install_window(lcd_sim::make_window);
  return 1;
}();
