// A media controller in landscape: the track, its progress moving by the clock while it plays,
// previous / play-pause / next, and the volume.
#include <cstdio>
#include <initializer_list>

#include "lcd_ui.h"
#include "ui_loop.h"

namespace {

constexpr const char* kTracks[] = {"Morning Light", "Harbour Walk", "Night Train"};
// kTrackCount has to equal the number of entries in kTracks: a larger count would let on_skip
// index past the array, a smaller one would leave tracks out of reach.
constexpr int32_t kTrackCount = 3, kTrackSeconds = 180;

// Shared by the callbacks, which get no pointer to the widgets. The three pointers are null until
// build fills them; index stays within 0 to kTrackCount - 1.
struct Player {
  lcd_ui_obj_t *track, *progress, *play;
  int32_t index = 0;
  bool playing = false;
};
Player p;

// Redraws everything that depends on index and playing, so a handler changes the state first and
// then calls this.
void show() {
  lcd_ui_obj_set_text(p.track, kTracks[p.index]);
  lcd_ui_obj_set_text(p.play, p.playing ? "▐▐" : "▶");
  // Playing, the bar runs to the end of the track by the UI's clock; paused, it stays.
  lcd_ui_obj_set_value(p.progress, 0, 0);
  // The bar counts seconds and the last argument is the running time in milliseconds, so 180 steps
  // take 180 * 1000 = 180000 ms, one step a second.
  if (p.playing) lcd_ui_obj_set_value(p.progress, kTrackSeconds, kTrackSeconds * 1000);
}

void on_play(const lcd_ui_event_t*, void*) {
  p.playing = !p.playing;
  show();
}

void on_skip(const lcd_ui_event_t*, void* step) {
  // Adding kTrackCount before the remainder keeps a step back from going negative: from track 0,
  // (0 + 3 - 1) % 3 = 2, the last track; from track 2 forward, (2 + 3 + 1) % 3 = 0.
  p.index = (p.index + kTrackCount + static_cast<int32_t>(reinterpret_cast<intptr_t>(step))) % kTrackCount;
  show();
}

void build(lcd_ui_t* ui) {
  const lcd_ui_theme_t* theme = lcd_ui_theme(ui);
  p.track = examples::titled_column(ui, "", LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH, 10, 8);
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  lcd_ui_obj_t* artist = lcd_ui_label_create(screen, "The Example Band");
  lcd_ui_obj_set_font(artist, theme->font_small);
  p.progress = lcd_ui_bar_create(screen, 0, kTrackSeconds);
  lcd_ui_obj_t* row = lcd_ui_container_create(screen);
  lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
  lcd_ui_obj_set_gap(row, 10);
  lcd_ui_obj_set_grow(row, 1);
  lcd_ui_obj_set_flex_align(row, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH);
  lcd_ui_obj_t* prev = lcd_ui_button_create(row, "◀◀");
  p.play = lcd_ui_button_create(row, "");
  lcd_ui_obj_t* next = lcd_ui_button_create(row, "▶▶");
  for (lcd_ui_obj_t* b : {prev, p.play, next}) {
    lcd_ui_obj_set_size(b, LCD_UI_SIZE_FILL, LCD_UI_SIZE_CONTENT);
    lcd_ui_obj_set_font(b, theme->font_large);
  }
  // The step travels inside the user pointer itself, so one handler serves both buttons and
  // nothing has to outlive build. The pointer must not be dereferenced.
  lcd_ui_obj_add_event(prev, LCD_UI_EVENT_CLICKED, on_skip, reinterpret_cast<void*>(intptr_t{-1}));
  lcd_ui_obj_add_event(next, LCD_UI_EVENT_CLICKED, on_skip, reinterpret_cast<void*>(intptr_t{1}));
  lcd_ui_obj_add_event(p.play, LCD_UI_EVENT_CLICKED, on_play, nullptr);
  lcd_ui_obj_t* volume = lcd_ui_slider_create(screen, 0, 100);
  lcd_ui_obj_set_value(volume, 70, 0);
  // Has to come after the track label, bar and play button exist, as it writes to all three; it
  // also fills the two texts created empty.
  show();
}

}  // namespace

constexpr const char* kHelp =
    "A media controller in landscape: the track, its progress moving by the clock while it plays,\n"
    "previous / play-pause / next, and the volume.\n";

int main(int argc, char** argv) {
  examples::run_ui(argc, argv, "ui-media", kHelp, lcd_ui_theme_dark(), 90, build);
}
