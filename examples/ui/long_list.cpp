// A list of 1000 rows, made as they scroll into view; a tap on a row names it in the title.
#include <cstdio>

#include "lcd_ui.h"
#include "ui_loop.h"

namespace {

lcd_ui_obj_t* title;

void row(int32_t index, char* buffer, size_t size, void*) {
  std::snprintf(buffer, size, "Row %d · 0x%03X", index + 1, static_cast<unsigned>(index));
}

void on_row(const lcd_ui_event_t* e, void*) {
  char text[32];
  std::snprintf(text, sizeof text, "Row %d", e->index + 1);
  lcd_ui_obj_set_text(title, text);
}

void build(lcd_ui_t* ui) {
  title = examples::titled_column(ui, "1000 rows", LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH, 0, 0);
  lcd_ui_obj_set_padding(title, 8);
  lcd_ui_obj_t* list = lcd_ui_list_create(lcd_ui_screen(ui), 1000, 40, row, nullptr);
  lcd_ui_obj_set_size(list, LCD_UI_SIZE_FILL, 0);
  lcd_ui_obj_set_grow(list, 1);
  lcd_ui_obj_add_event(list, LCD_UI_EVENT_CLICKED, on_row, nullptr);
}

}  // namespace

constexpr const char* kHelp =
    "A list of 1000 rows, made as they scroll into view; a tap on a row names it in the title.\n";

int main(int argc, char** argv) {
  examples::run_ui(argc, argv, "ui-long_list", kHelp, lcd_ui_theme_light(), 0, build);
}
