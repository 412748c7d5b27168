// The frame presenter: the outputs a run asked for (panel PNG, debug PNG, numbered frames, the live
// window), each handed every new picture the panel shows and the last one when the run ends.
#pragma once

#include "config.h"
#include "display_model.h"
#include "outputs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lcd_sim {

class Presenter {
 public:
  // The outputs named by the settings, replacing any before; a window hands its pointer to `touch`.
  // False when a window was asked for and none could be shown.
  bool configure(const Config& config, TouchInput touch);
  // Shows what the panel shows now, if that changed or an output held a picture back.
  void present(Jd9853Model& display, uint64_t now_us, int backlight);
  // The last picture to every output, and where the panel picture went on standard error (only
  // when it was written). False when an output failed (each said on standard error). The panel
  // picture at its default place is left unwritten while the panel has shown nothing but black, so
  // that a program that never lights the panel (lcd-doctor's checks) leaves no file behind.
  bool finish(const Jd9853Model& display, uint64_t now_us, int backlight);

 private:
  bool wanted(const FrameSink* sink) const;

  std::string png_path_;
  std::vector<std::unique_ptr<FrameSink>> sinks_;
  const FrameSink* panel_png_ = nullptr;
  bool panel_png_when_lit_ = false;
  bool lit_ = false;
  std::vector<uint16_t> frame_;
  std::vector<uint16_t> shown_;
};

}  // namespace lcd_sim
