#include "outputs.h"

#include "lcd_colour.h"
#include "lcd_sim_types.h"
#include "message_text.h"
#include "pngio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace lcd_sim {
namespace {

// Set before main() by the window library's start-up, read after: no lock needed.
constinit WindowFactory window_factory = nullptr;

// Drawn one pixel outside the visible panel in the debug view.
constexpr uint8_t kOutline[3] = {255, 0, 255};

pngio::RgbImage panel_image(const Frame& frame) {
  pngio::RgbImage image{kPanelColumns, kPanelRows, {}};
  image.rgb.resize(static_cast<size_t>(kPanelColumns) * kPanelRows * 3);
  for (size_t i = 0; i < frame.panel->size(); ++i) lcd_rgb888((*frame.panel)[i], &image.rgb[3 * i]);
  return image;
}

pngio::RgbImage debug_image(const Frame& frame) {
  // One pixel of margin round the memory, so the outline has room above row 0.
  constexpr int kWidth = kMemoryColumns + 2;
  constexpr int kHeight = kMemoryRows + 2;
  pngio::RgbImage image{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3, 0)};
  const auto at = [&image](int x, int y) { return &image.rgb[(static_cast<size_t>(y) * kWidth + x) * 3]; };
  for (int row = 0; row < kMemoryRows; ++row) {
    for (int column = 0; column < kMemoryColumns; ++column) {
      lcd_rgb888((*frame.memory)[static_cast<size_t>(row) * kMemoryColumns + column], at(column + 1, row + 1));
    }
  }
  const int left = kPanelFirstColumn, right = kPanelFirstColumn + kPanelColumns + 1;
  const int top = 0, bottom = kPanelRows + 1;
  for (int x = left; x <= right; ++x) {
    std::copy_n(kOutline, 3, at(x, top));
    std::copy_n(kOutline, 3, at(x, bottom));
  }
  for (int y = top; y <= bottom; ++y) {
    std::copy_n(kOutline, 3, at(left, y));
    std::copy_n(kOutline, 3, at(right, y));
  }
  return image;
}

// One line for a picture that could not be written, named by the setting that asked for it.
bool write(const char* setting, const std::string& path, const pngio::RgbImage& image, bool say) {
  std::string error;
  if (pngio::write_png(path, image, &error)) return true;
  if (say) std::fprintf(stderr, "lcd-sim: %s: %s\n", setting, host_io::one_line(error).c_str());
  return false;
}

// Writes one file, at most once per interval of wall time; a picture held back stays pending until
// a later show or finish writes it.
class ThrottledPng : public FrameSink {
 public:
  using Render = pngio::RgbImage (*)(const Frame&);
  ThrottledPng(const char* setting, std::string path, std::chrono::milliseconds interval, Render render)
      : setting_(setting), path_(std::move(path)), interval_(interval), render_(render) {}

  void show(const Frame& frame) override {
    const auto now = std::chrono::steady_clock::now();
    pending_ = written_ && now - last_ < interval_;
    if (pending_) return;
    // Said once: a disk that fills up would otherwise fill the terminal too.
    failed_ = !write(setting_, path_, render_(frame), !said_);
    said_ = said_ || failed_;
    written_ = true;
    last_ = now;
  }
  bool pending() const override { return pending_; }
  void finish(const Frame& frame) override { failed_ = !write(setting_, path_, render_(frame), !said_); }
  bool failed() const override { return failed_; }

 private:
  const char* setting_;
  std::string path_;
  std::chrono::milliseconds interval_;
  Render render_;
  bool written_ = false;
  bool pending_ = false;
  bool failed_ = false;
  bool said_ = false;
  std::chrono::steady_clock::time_point last_;
};

class FrameSequence : public FrameSink {
 public:
  explicit FrameSequence(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
  }
  void show(const Frame& frame) override {
    if (failed_) return;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%08llu.png", static_cast<unsigned long long>(frame.time_us / 1000));
    failed_ = !write("LCD_SIM_FRAMES", (std::filesystem::path(dir_) / name).string(), panel_image(frame), true);
    if (failed_) std::fprintf(stderr, "lcd-sim: LCD_SIM_FRAMES: no further frames are written\n");
  }
  void finish(const Frame&) override {}
  bool failed() const override { return failed_; }

 private:
  std::string dir_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<FrameSink> make_panel_png(const std::string& path, std::chrono::milliseconds min_interval) {
  return std::make_unique<ThrottledPng>("LCD_SIM_PNG", path, min_interval, panel_image);
}

std::unique_ptr<FrameSink> make_debug_png(const std::string& path, std::chrono::milliseconds min_interval) {
  return std::make_unique<ThrottledPng>("LCD_SIM_DEBUG_PNG", path, min_interval, debug_image);
}

std::unique_ptr<FrameSink> make_frame_sequence(const std::string& dir) {
  return std::make_unique<FrameSequence>(dir);
}

void install_window(WindowFactory factory) { window_factory = factory; }

WindowFactory installed_window() { return window_factory; }

}  // namespace lcd_sim
