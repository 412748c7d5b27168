/*
 * Brings up the module and a canvas, has the example build its widgets once, then polls the UI
 * without returning. Help is answered before the module starts, and the canvas is set before the
 * UI is created. From then on the example's code runs through the callbacks it registered in
 * build.
 */
#include "ui_loop.h"

#include <vector>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "help.h"
#include "jd9853.h"
#include "startup.h"

namespace examples {

constexpr uint32_t kUiPollMs = 5;

lcd_ui_obj_t* titled_column(lcd_ui_t* ui, const char* title, lcd_ui_align_t main, lcd_ui_align_t cross, int16_t padding,
                            int16_t gap) {
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  lcd_ui_obj_set_layout(screen, LCD_UI_LAYOUT_COLUMN);
  lcd_ui_obj_set_flex_align(screen, main, cross);
  lcd_ui_obj_set_padding(screen, padding);
  lcd_ui_obj_set_gap(screen, gap);
  lcd_ui_obj_t* label = lcd_ui_label_create(screen, title);
  lcd_ui_obj_set_font(label, lcd_ui_theme(ui)->font_large);
  return label;
}

void run_ui(int argc, char** argv, const char* name, const char* about, const lcd_ui_theme_t* theme,
            uint16_t rotate, void (*build)(lcd_ui_t* ui)) {
  answer_help(argc, argv, name, about);
  start_module();
  // One 16-bit cell per panel pixel, matching the depth of 16 given to Paint_NewImage.
  static std::vector<uint16_t> cells(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(cells.data(), JD9853_WIDTH, JD9853_HEIGHT, rotate, 0, 16);
  lcd_ui_t* ui = lcd_ui_create(theme);
  build(ui);
  for (;;) {
    lcd_ui_poll(ui);
    DEV_Delay_ms(kUiPollMs);
  }
}

}  // namespace examples
