// The live window of the simulated module (LCD_SIM_WINDOW=1): the visible panel at an integer scale,
// as bright as the backlight level the program set, and the mouse as the finger on the touch panel.
// A program has it when it links lcd_sim_window; the window installs itself in the presenter as the
// program starts.
#pragma once

#include <memory>

#include "outputs.h"

namespace lcd_sim {

// Opens the window with each panel pixel shown as `scale` x `scale` screen pixels. Left button and
// drag: the first finger; right button (or Ctrl with the left one): the second; while a button is
// held the touch controller reports every 10 ms, as the real one does. Closing the window ends the
// process with SIGTERM, as a kill would. Null, after a line on standard error saying why, when no
// display can be opened: the run goes on headless.
std::unique_ptr<FrameSink> make_window(int scale, TouchInput touch);

}  // namespace lcd_sim
