// What the UI examples share: the module started as the other examples start it, a canvas of the
// panel, a UI on it built by the example, and the loop that polls it.
#pragma once

#include <cstdint>

#include "lcd_ui.h"

namespace examples {

// Starts the module, builds the UI with `build` and polls it every 5 ms, for ever (on the
// simulator a touch script with LCD_SIM_EXIT_WHEN_DONE=1 ends the run).
// Makes the screen a flex column (alignment along and across, padding, gap) headed by `title` in
// the theme's large font, and returns the title.
lcd_ui_obj_t* titled_column(lcd_ui_t* ui, const char* title, lcd_ui_align_t main, lcd_ui_align_t cross, int16_t padding,
                            int16_t gap);

// `name` and `about` answer --help (help.h).
[[noreturn]] void run_ui(int argc, char** argv, const char* name, const char* about, const lcd_ui_theme_t* theme,
                         uint16_t rotate, void (*build)(lcd_ui_t* ui));

}  // namespace examples
