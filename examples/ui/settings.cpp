// A settings screen: two switches, a brightness slider that sets the backlight, and a list of
// languages; a tap on a language says so in a toast.
#include <cstdio>

#include "DEV_Config.h"
#include "lcd_ui.h"
#include "ui_loop.h"

namespace {

constexpr const char* kLanguages[] = {"English", "Deutsch", "Français", "Español", "Italiano", "Nederlands",
                                      "Polski", "Português", "Svenska", "Suomi"};
// Counted from the array, so a language added above lengthens the list without another change.
constexpr int32_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// Writes the text of one row into the list's buffer, cut to size if too long. The index is not
// checked here; it relies on the list having been created with kLanguageCount rows.
void language(int32_t index, char* buffer, size_t size, void*) { std::snprintf(buffer, size, "%s", kLanguages[index]); }

// The user pointer is the UI itself, handed over in build, because the toast needs it and this
// example keeps no global state. The index is the tapped row, used with the same array that named
// it.
void on_language(const lcd_ui_event_t* e, void* ui) {
  char text[64];
  std::snprintf(text, sizeof text, "%s chosen", kLanguages[e->index]);
  lcd_ui_toast_show(static_cast<lcd_ui_t*>(ui), text, 1500);
}

// Maps 0 to 100 percent onto 0 to 1024: 50 gives 50 * 1024 / 100 = 512. The multiplication comes
// first because value / 100 in integers would be 0 for everything below 100.
void on_brightness(const lcd_ui_event_t* e, void*) { DEV_SetBacklight(static_cast<uint16_t>(e->value * 1024 / 100)); }

// Spacing between the two children pushes the name to one end of the row and the switch to the
// other, so the label must be created first.
lcd_ui_obj_t* switch_row(lcd_ui_obj_t* parent, const char* name, bool on) {
  lcd_ui_obj_t* row = lcd_ui_container_create(parent);
  lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
  lcd_ui_obj_set_flex_align(row, LCD_UI_ALIGN_SPACE_BETWEEN, LCD_UI_ALIGN_CENTER);
  lcd_ui_label_create(row, name);
  lcd_ui_obj_t* sw = lcd_ui_switch_create(row);
  lcd_ui_obj_set_checked(sw, on);
  return sw;
}

void build(lcd_ui_t* ui) {
  examples::titled_column(ui, "Settings", LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH, 8, 6);
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  switch_row(screen, "Wi-Fi", true);
  switch_row(screen, "Bluetooth", false);
  lcd_ui_label_create(screen, "Brightness");
  lcd_ui_obj_t* brightness = lcd_ui_slider_create(screen, 0, 100);
  lcd_ui_obj_set_value(brightness, 50, 0);
  lcd_ui_obj_add_event(brightness, LCD_UI_EVENT_VALUE_CHANGED, on_brightness, nullptr);
  lcd_ui_label_create(screen, "Language");
  lcd_ui_obj_t* list = lcd_ui_list_create(screen, kLanguageCount, 36, language, nullptr);
  lcd_ui_obj_set_size(list, LCD_UI_SIZE_FILL, 0);
  // With a height of 0 and a grow factor of 1, the list takes whatever height the widgets above it
  // leave in the column.
  lcd_ui_obj_set_grow(list, 1);
  lcd_ui_obj_add_event(list, LCD_UI_EVENT_CLICKED, on_language, ui);
}

}  // namespace

constexpr const char* kHelp =
    "A settings screen: two switches, a brightness slider that sets the backlight, and a list of\n"
    "languages; a tap on a language says so in a toast.\n";

int main(int argc, char** argv) {
  examples::run_ui(argc, argv, "ui-settings", kHelp, lcd_ui_theme_light(), 0, build);
}
