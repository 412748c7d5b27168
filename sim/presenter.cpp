/*
 * Keeps a run's list of frame sinks and decides which of them gets which picture. configure()
 * rebuilds the list and forgets the earlier pictures. After that, present() renders only when the
 * display reports a change or a sink holds a picture back, while finish() renders the last picture
 * regardless. There is no locking here: Module calls in with its own lock held.
 */
#include "presenter.h"

#include "message_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace lcd_sim {
namespace {

constexpr std::chrono::milliseconds kPngInterval{250};
// Where the picture is, is said whole, however long: it is the one line a user copies.
constexpr size_t kPathMax = 4096;

bool lit(const std::vector<uint16_t>& frame) {
  return std::any_of(frame.begin(), frame.end(), [](uint16_t cell) { return cell != 0; });
}

}  // namespace

// Only the panel PNG at its default path can be unwanted, and only until a rendered picture has
// had a non-zero cell.
bool Presenter::wanted(const FrameSink* sink) const { return sink != panel_png_ || !panel_png_when_lit_ || lit_; }

bool Presenter::configure(const Config& config, TouchInput touch) {
  png_path_ = config.png_path;
  sinks_.clear();
  panel_png_ = nullptr;
  panel_png_when_lit_ = config.png_path_default;
  lit_ = false;
  if (!config.png_path.empty()) {
    sinks_.push_back(make_panel_png(config.png_path, kPngInterval));
    // The pointer stays good as sinks_ grows, since the vector moves the unique_ptrs and not the
    // sinks.
    panel_png_ = sinks_.back().get();
  }
  if (!config.debug_png_path.empty()) sinks_.push_back(make_debug_png(config.debug_png_path, kPngInterval));
  if (!config.frames_dir.empty()) sinks_.push_back(make_frame_sequence(config.frames_dir));
  // Starts true when no window was asked for, so false can only mean one was wanted and did not
  // open.
  bool window_shown = !config.window;
  if (config.window) {
    if (const WindowFactory make_window = installed_window()) {
      if (auto window = make_window(config.window_scale, std::move(touch))) {
        sinks_.push_back(std::move(window));
        window_shown = true;
      }
    } else {
      std::fprintf(stderr, "lcd-sim: LCD_SIM_WINDOW: this program was built without the window (lcd_sim_window); "
                           "running without it\n");
    }
  }
  shown_.clear();
  return window_shown;
}

void Presenter::present(Jd9853Model& display, uint64_t now_us, int backlight) {
  if (sinks_.empty()) return;
  const bool changed = display.take_changed();
  const bool pending = std::any_of(sinks_.begin(), sinks_.end(), [](const auto& s) { return s->pending(); });
  if (!changed && !pending) return;
  display.render(&frame_);
  const Frame frame{now_us, &frame_, &display.memory_cells(), backlight};
  const bool differs = frame_ != shown_;
  // Updated before the loop, so the first picture that is not black already reaches the default
  // panel PNG.
  lit_ = lit_ || lit(frame_);
  for (const auto& sink : sinks_) {
    if (!wanted(sink.get())) continue;
    // With the 250 ms interval, a picture written at 0 ms and a new one held back at 100 ms, a
    // present at 300 ms writes the newer one even if nothing has changed since.
    if (differs || sink->pending()) sink->show(frame);
  }
  if (differs) shown_ = frame_;
}

bool Presenter::finish(const Jd9853Model& display, uint64_t now_us, int backlight) {
  if (!sinks_.empty()) {
    display.render(&frame_);
    const Frame frame{now_us, &frame_, &display.memory_cells(), backlight};
    // The panel may have lit up since the last present().
    lit_ = lit_ || lit(frame_);
    for (const auto& sink : sinks_) {
      if (wanted(sink.get())) sink->finish(frame);
    }
  }
  const bool written = std::none_of(sinks_.begin(), sinks_.end(), [](const auto& s) { return s->failed(); });
  if (panel_png_ && wanted(panel_png_) && !panel_png_->failed()) {
    std::error_code ec;
    const auto where = std::filesystem::absolute(png_path_, ec);
    std::fprintf(stderr, "lcd-sim: panel picture in %s\n", host_io::shown(ec ? png_path_ : where.string(), kPathMax).c_str());
  }
  return written;
}

}  // namespace lcd_sim
