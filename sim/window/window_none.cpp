// Builds without SDL2 keep the LCD_SIM_WINDOW setting and say why no window comes.
#include <cstdio>

#include "window.h"

namespace lcd_sim {

std::unique_ptr<FrameSink> make_window(int) {
  std::fprintf(stderr, "lcd-sim: LCD_SIM_WINDOW: this build has no window (SDL2 was not found); running without it\n");
  return nullptr;
}

}  // namespace lcd_sim
