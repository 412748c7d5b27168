// Where the panel goes: frame sinks that the module hands each new picture to. The PNG file and
// the numbered frame sequence are two of them; the live window (window/) is another, plugged in by
// the programs that link it.
#pragma once

#include "lcd_sim_types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lcd_sim {

// One picture of the module, valid for the duration of the call that receives it.
struct Frame {
  uint64_t time_us = 0;
  const std::vector<uint16_t>* panel = nullptr;   // visible panel, RGB565, as a person sees it
  const std::vector<uint16_t>* memory = nullptr;  // the controller's whole memory, as written
  int backlight = 1024;                           // backlight level, 0 (off) to 1024 (full)
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // A picture that differs from the last one shown, or the same one again while pending().
  virtual void show(const Frame& frame) = 0;
  // True while a picture was held back and should be offered again.
  virtual bool pending() const { return false; }
  // The run ends with this picture.
  virtual void finish(const Frame& frame) = 0;
  // True when what this output holds at the end is not what it was given (said on standard error).
  virtual bool failed() const { return false; }
};

// The visible panel as a PNG file, rewritten at most every `min_interval` of wall time (the last
// picture is always written by finish).
std::unique_ptr<FrameSink> make_panel_png(const std::string& path, std::chrono::milliseconds min_interval);
// The whole controller memory as a PNG with the visible panel outlined, so an offset mistake shows.
std::unique_ptr<FrameSink> make_debug_png(const std::string& path, std::chrono::milliseconds min_interval);
// Every picture shown, as <dir>/frame-<simulated ms, 8 digits>.png.
std::unique_ptr<FrameSink> make_frame_sequence(const std::string& dir);

// A live window: it shows the panel with each pixel as `scale` x `scale` screen pixels and hands
// what the pointer does to `touch` as the touch controller's reports (no points: lifted). Null when
// it cannot open.
using TouchInput = std::function<void(const std::vector<TouchPoint>& points)>;
using WindowFactory = std::unique_ptr<FrameSink> (*)(int scale, TouchInput touch);
// Called once, as the program starts, by the window library (lcd_sim_window) when it is linked.
void install_window(WindowFactory factory);
// The installed factory, or null in a program built without the window.
WindowFactory installed_window();

}  // namespace lcd_sim
