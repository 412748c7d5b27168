/* Touch UI: a retained tree of objects (screen, containers, widgets) drawn on the current canvas,
 * driven by touch reports and the caller's clock, redrawing only what changed.
 *
 * The loop of a program:
 *
 *     lcd_ui_t *ui = lcd_ui_create(lcd_ui_theme_light());    // on the canvas of Paint_NewImage
 *     lcd_ui_obj_t *b = lcd_ui_button_create(lcd_ui_screen(ui), "Start");
 *     lcd_ui_obj_add_event(b, LCD_UI_EVENT_CLICKED, on_start, &state);
 *     for (;;) { lcd_ui_poll(ui); DEV_Delay_ms(5); }
 *
 * Coordinates are logical canvas pixels (the canvas's rotation applies), y growing downwards. An
 * object's position is relative to its parent's content box (its area less the parent's padding);
 * a parent with a flex layout places its children itself and ignores their positions.
 *
 * Rendering: every change (a value, a text, a state, a move) marks the object's area as invalid;
 * lcd_ui_refresh redraws only the invalid areas, each object clipped to its own area and its
 * ancestors', in the order of the tree (parents first, later siblings over earlier ones), straight
 * into the canvas. lcd_ui_poll then hands the canvas to the display's presenter, whose change
 * planner sends only the pixels that differ.
 *
 * Time: every call that can start, run or end an animation or a timeout takes the time in
 * milliseconds (any monotonic counter, differences taken modulo 2^32), so a run on the simulator's
 * virtual clock is the same every time.
 *
 * Touch: one finger presses the topmost enabled, clickable object under it. A touch that ever has
 * two points cancels what the first finger was doing (no click, a drag stops where it is) and
 * nothing happens until every finger has lifted. A finger that moves farther than
 * GESTURE_TAP_SLOP_PX gives up its press unless the object follows the finger (slider, arc) or a
 * list under it scrolls. Long press after GESTURE_LONG_PRESS_MS without moving (on a list, its index
 * is the row held); no click follows it.
 *
 * Events are delivered synchronously from lcd_ui_report and lcd_ui_refresh, after the object's
 * state has changed. A callback may change any object, and may delete objects (they go at the end
 * of the call that delivered the event). Objects are owned by their parent: deleting an object
 * deletes its children, and lcd_ui_destroy deletes everything. */
#ifndef LCD_UI_H
#define LCD_UI_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "touch_point.h"
#include "ufont.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lcd_ui lcd_ui_t;
typedef struct lcd_ui_obj lcd_ui_obj_t;

/* ---- Styles and themes ----------------------------------------------------------------------- */

/* The states an object's look depends on; the first that holds, from disabled down, is used. */
typedef enum {
  LCD_UI_STATE_DEFAULT = 0,
  LCD_UI_STATE_PRESSED = 1,
  LCD_UI_STATE_CHECKED = 2,
  LCD_UI_STATE_DISABLED = 3,
  LCD_UI_STATE_COUNT = 4
} lcd_ui_state_t;

/* How an object looks in one state. Colours are RGB565. bg_opa 0 draws no background; the border
 * is drawn inside the area. `accent` is the indicator's colour (a slider's filled part, a switch's
 * track when on, a checkbox's mark), `track` the unfilled part. */
typedef struct {
  uint16_t bg;
  uint8_t bg_opa;
  uint16_t fg;
  uint16_t accent;
  uint16_t track;
  uint16_t border;
  uint8_t border_width;
  uint8_t radius;
  const uFONT *font;
} lcd_ui_style_t;

/* The palette a theme derives every object's style from. */
typedef struct {
  uint16_t background;      /* the screen */
  uint16_t surface;         /* buttons, list rows, boxes */
  uint16_t surface_pressed; /* a pressed button or row */
  uint16_t primary;         /* accents: slider, switch on, checked, progress */
  uint16_t primary_pressed;
  uint16_t on_primary; /* text on the primary colour */
  uint16_t text;
  uint16_t text_muted; /* secondary text, disabled text */
  uint16_t border;
  uint16_t track; /* the unfilled part of sliders, bars, arcs and switches */
  uint8_t radius; /* corners of buttons and boxes */
  const uFONT *font_small;
  const uFONT *font;
  const uFONT *font_large;
} lcd_ui_theme_t;

/* The two built-in themes (constant; never freed). */
const lcd_ui_theme_t *lcd_ui_theme_light(void);
const lcd_ui_theme_t *lcd_ui_theme_dark(void);

/* ---- The UI ---------------------------------------------------------------------------------- */

/* A UI on the current canvas (Paint, as Paint_NewImage set it up; 16 bits per pixel), in its
 * rotation, with the given theme (NULL: light). The canvas must stay in place while the UI lives.
 * NULL when the canvas is not a 16-bit one. */
lcd_ui_t *lcd_ui_create(const lcd_ui_theme_t *theme);
void lcd_ui_destroy(lcd_ui_t *ui);
/* The root object, as large as the canvas. */
lcd_ui_obj_t *lcd_ui_screen(lcd_ui_t *ui);
/* Changes the theme (the palette is copied) and redraws everything. */
void lcd_ui_set_theme(lcd_ui_t *ui, const lcd_ui_theme_t *theme);
const lcd_ui_theme_t *lcd_ui_theme(const lcd_ui_t *ui);
/* Turns the canvas (0, 90, 180, 270; others are refused and return false), resizes the screen to
 * it, lays everything out again and redraws it. A touch under way is cancelled. */
bool lcd_ui_set_rotation(lcd_ui_t *ui, uint16_t rotate);

/* One touch report, its points in the canvas's logical coordinates (touch_read_mapped gives them),
 * or NULL when the pass found no report: the release timeout (GESTURE_RELEASE_TIMEOUT_MS) and the
 * long press are judged then. touch_num 0 is a release. */
void lcd_ui_report(lcd_ui_t *ui, const touch_data_t *report, uint32_t now_ms);
/* Runs the animations and timers due by now_ms, lays out what changed and redraws the invalid
 * areas into the canvas. Returns the number of pixels redrawn (0: the canvas is as it was). */
uint32_t lcd_ui_refresh(lcd_ui_t *ui, uint32_t now_ms);
/* True while an animation runs or a timer waits, so the loop should keep refreshing. */
bool lcd_ui_busy(const lcd_ui_t *ui);
/* One pass of a program's loop on the board, at the board's clock (DEV_Millis): reads the touch
 * controller once (axs5106l_read_touch), reports it in canvas coordinates (the lift report ends a
 * touch at once; a failed read changes nothing), refreshes, and presents the canvas
 * (jd9853_present) when something was redrawn. Returns what lcd_ui_refresh returned. */
uint32_t lcd_ui_poll(lcd_ui_t *ui);

/* Every event of every object, after the object's own callbacks (NULL: none): for logs and
 * bridges such as MQTT. */
typedef struct lcd_ui_event lcd_ui_event_t;
typedef void (*lcd_ui_event_cb_t)(const lcd_ui_event_t *event, void *user);
void lcd_ui_set_event_hook(lcd_ui_t *ui, lcd_ui_event_cb_t cb, void *user);

/* ---- Objects --------------------------------------------------------------------------------- */

typedef enum {
  LCD_UI_KIND_SCREEN = 0,
  LCD_UI_KIND_CONTAINER,
  LCD_UI_KIND_LABEL,
  LCD_UI_KIND_BUTTON,
  LCD_UI_KIND_SWITCH,
  LCD_UI_KIND_CHECKBOX,
  LCD_UI_KIND_SLIDER,
  LCD_UI_KIND_ARC,
  LCD_UI_KIND_BAR,
  LCD_UI_KIND_IMAGE,
  LCD_UI_KIND_LIST,
  LCD_UI_KIND_TABS,
  LCD_UI_KIND_KEYPAD,
  LCD_UI_KIND_MSGBOX,
  LCD_UI_KIND_TOAST,
  LCD_UI_KIND_COUNT
} lcd_ui_kind_t;

/* Sizes: a number of pixels, or one of these. CONTENT: the size the content needs (text, the
 * widget's natural size). FILL: the rest of the parent's content box from the object's position
 * (in a flex layout: the whole cross size, or a share of the main size as grow 1). */
enum { LCD_UI_SIZE_CONTENT = -1, LCD_UI_SIZE_FILL = -2 };

/* A plain box; with a layout it arranges its children. Transparent by default. */
lcd_ui_obj_t *lcd_ui_container_create(lcd_ui_obj_t *parent);
/* Deletes the object and its children (the screen cannot be deleted). */
void lcd_ui_obj_delete(lcd_ui_obj_t *obj);

lcd_ui_kind_t lcd_ui_obj_kind(const lcd_ui_obj_t *obj);
/* A number naming the object in its UI, never reused (the screen is 1): for bindings and bridges
 * that must not hold a pointer past a deletion. lcd_ui_obj_find gives the object, NULL once it
 * is deleted. */
uint32_t lcd_ui_obj_id(const lcd_ui_obj_t *obj);
lcd_ui_obj_t *lcd_ui_obj_find(const lcd_ui_t *ui, uint32_t id);
lcd_ui_t *lcd_ui_obj_ui(const lcd_ui_obj_t *obj);
lcd_ui_obj_t *lcd_ui_obj_parent(const lcd_ui_obj_t *obj);
size_t lcd_ui_obj_child_count(const lcd_ui_obj_t *obj);
lcd_ui_obj_t *lcd_ui_obj_child(const lcd_ui_obj_t *obj, size_t index);

void lcd_ui_obj_set_pos(lcd_ui_obj_t *obj, int16_t x, int16_t y);
/* The position set (not where a flex parent put the object: lcd_ui_obj_get_area says that). */
void lcd_ui_obj_get_pos(const lcd_ui_obj_t *obj, int16_t *x, int16_t *y);
void lcd_ui_obj_set_size(lcd_ui_obj_t *obj, int16_t width, int16_t height);
/* The object's area on the canvas as last laid out (lays out first when something changed). */
void lcd_ui_obj_get_area(lcd_ui_obj_t *obj, int16_t *x, int16_t *y, int16_t *width, int16_t *height);
void lcd_ui_obj_set_hidden(lcd_ui_obj_t *obj, bool hidden);
bool lcd_ui_obj_hidden(const lcd_ui_obj_t *obj);
/* A disabled object takes no touch and is drawn in its disabled style. */
void lcd_ui_obj_set_disabled(lcd_ui_obj_t *obj, bool disabled);
bool lcd_ui_obj_disabled(const lcd_ui_obj_t *obj);
/* Whether a touch presses the object (buttons, switches, sliders... are; labels, containers not). */
void lcd_ui_obj_set_clickable(lcd_ui_obj_t *obj, bool clickable);
bool lcd_ui_obj_clickable(const lcd_ui_obj_t *obj);
void lcd_ui_obj_set_user_data(lcd_ui_obj_t *obj, void *user);
void *lcd_ui_obj_user_data(const lcd_ui_obj_t *obj);
/* Marks the object's area for redrawing (after drawing into it some other way). */
void lcd_ui_obj_invalidate(lcd_ui_obj_t *obj);
/* The topmost visible object at canvas point (x, y) (the screen when no other). */
lcd_ui_obj_t *lcd_ui_obj_at(lcd_ui_t *ui, int16_t x, int16_t y);

/* The object's style in a state replaced by *style (NULL: back to the theme's). */
void lcd_ui_obj_set_style(lcd_ui_obj_t *obj, lcd_ui_state_t state, const lcd_ui_style_t *style);
/* The style the object is drawn with in a state: its own or the theme's. */
lcd_ui_style_t lcd_ui_obj_style(const lcd_ui_obj_t *obj, lcd_ui_state_t state);

/* ---- Layout ---------------------------------------------------------------------------------- */

typedef enum { LCD_UI_LAYOUT_NONE = 0, LCD_UI_LAYOUT_ROW, LCD_UI_LAYOUT_COLUMN } lcd_ui_layout_t;
typedef enum {
  LCD_UI_ALIGN_START = 0,
  LCD_UI_ALIGN_CENTER,
  LCD_UI_ALIGN_END,
  LCD_UI_ALIGN_SPACE_BETWEEN, /* main axis only; on the cross axis it is START */
  LCD_UI_ALIGN_STRETCH        /* cross axis only: children of CONTENT cross size take the whole */
} lcd_ui_align_t;

/* NONE places children at their positions; ROW and COLUMN line them up along x or y with `gap`
 * pixels between, share the free main size among children by their grow factors, and align them
 * on both axes. Hidden children take no room. */
void lcd_ui_obj_set_layout(lcd_ui_obj_t *obj, lcd_ui_layout_t layout);
void lcd_ui_obj_set_flex_align(lcd_ui_obj_t *obj, lcd_ui_align_t main_axis, lcd_ui_align_t cross_axis);
void lcd_ui_obj_set_gap(lcd_ui_obj_t *obj, int16_t gap);
/* Space between the area's edge and the content box, on all four sides. */
void lcd_ui_obj_set_padding(lcd_ui_obj_t *obj, int16_t padding);
/* The padding in use: the one set, or the kind's own. */
int16_t lcd_ui_obj_padding(const lcd_ui_obj_t *obj);
/* In a flex parent: this share of the free main size (0: none, the default). */
void lcd_ui_obj_set_grow(lcd_ui_obj_t *obj, uint8_t grow);
uint8_t lcd_ui_obj_grow(const lcd_ui_obj_t *obj);

/* ---- Events ---------------------------------------------------------------------------------- */

typedef enum {
  LCD_UI_EVENT_ALL = 0, /* for lcd_ui_obj_add_event: every kind */
  LCD_UI_EVENT_PRESSED,
  LCD_UI_EVENT_RELEASED, /* the press ended, by lifting or by being given up */
  LCD_UI_EVENT_CLICKED,  /* lifted on the object after a press that was not given up */
  LCD_UI_EVENT_LONG_PRESSED,
  LCD_UI_EVENT_VALUE_CHANGED, /* value, checked state, page, text changed by touch or by time */
  LCD_UI_EVENT_SCROLL         /* a list's offset moved; value is the offset in pixels */
} lcd_ui_event_kind_t;

struct lcd_ui_event {
  lcd_ui_event_kind_t kind;
  lcd_ui_obj_t *target;
  int32_t value;  /* the widget's value after the change (checked: 0 or 1; tabs: the page) */
  int32_t index;  /* list row, message box or keypad button, tabs page; -1 when none */
  int16_t x, y;   /* the finger, for touch events */
  uint32_t time_ms;
};

/* Calls cb(event, user) for each event of `kind` (LCD_UI_EVENT_ALL: every kind) on obj.
 * Returns false when memory ran out. */
bool lcd_ui_obj_add_event(lcd_ui_obj_t *obj, lcd_ui_event_kind_t kind, lcd_ui_event_cb_t cb, void *user);
/* A short lower-case name of the kind ("clicked"); "?" for others. */
const char *lcd_ui_event_name(lcd_ui_event_kind_t kind);

/* ---- Text, values and checked state (for the widgets that have them) ------------------------ */

/* Labels, buttons, checkboxes, toasts: the text shown (UTF-8, copied). Keypad: the digits typed. */
void lcd_ui_obj_set_text(lcd_ui_obj_t *obj, const char *text);
const char *lcd_ui_obj_text(const lcd_ui_obj_t *obj);
/* Sliders, arcs, bars: the value, clamped to the range; anim_ms > 0 moves there over that time
 * (bars and arcs show the moving value; the value read is the target at once). No event. */
void lcd_ui_obj_set_value(lcd_ui_obj_t *obj, int32_t value, uint32_t anim_ms);
int32_t lcd_ui_obj_value(const lcd_ui_obj_t *obj);
void lcd_ui_obj_set_range(lcd_ui_obj_t *obj, int32_t min, int32_t max);
void lcd_ui_obj_get_range(const lcd_ui_obj_t *obj, int32_t *min, int32_t *max);
/* Switches, checkboxes, buttons made checkable: on or off. No event. */
void lcd_ui_obj_set_checked(lcd_ui_obj_t *obj, bool checked);
bool lcd_ui_obj_checked(const lcd_ui_obj_t *obj);

/* ---- Widgets --------------------------------------------------------------------------------- */

/* The calls named after a widget do nothing (and return false, 0 or NULL) on an object of
 * another kind. */

/* Text on one line or, with wrap, broken into lines in the label's width (its CONTENT height is
 * then as many lines as the text takes in its width, or its parent's content width). */
lcd_ui_obj_t *lcd_ui_label_create(lcd_ui_obj_t *parent, const char *text);
/* TEXT_ALIGN_LEFT, _CENTER or _RIGHT of GUI_DrawText.h. */
void lcd_ui_label_set_align(lcd_ui_obj_t *obj, uint32_t align);
uint32_t lcd_ui_label_align(const lcd_ui_obj_t *obj);
void lcd_ui_label_set_wrap(lcd_ui_obj_t *obj, bool wrap);
bool lcd_ui_label_wrap(const lcd_ui_obj_t *obj);
/* Any font (NULL: the theme's normal font). */
void lcd_ui_obj_set_font(lcd_ui_obj_t *obj, const uFONT *font);
/* The font set, or NULL for the theme's. */
const uFONT *lcd_ui_obj_font(const lcd_ui_obj_t *obj);

/* A button with text (may be empty or NULL) and optionally an icon (a PNG, JPEG, GIF or BMP file shown
 * at its own size left of the text). Checkable buttons toggle their checked state on click. */
lcd_ui_obj_t *lcd_ui_button_create(lcd_ui_obj_t *parent, const char *text);
/* Returns false (icon unchanged) when the file cannot be read. NULL removes the icon. */
bool lcd_ui_button_set_icon(lcd_ui_obj_t *obj, const char *path);
void lcd_ui_button_set_checkable(lcd_ui_obj_t *obj, bool checkable);
bool lcd_ui_button_checkable(const lcd_ui_obj_t *obj);

/* On/off switch; a click toggles it (VALUE_CHANGED, value 0 or 1). */
lcd_ui_obj_t *lcd_ui_switch_create(lcd_ui_obj_t *parent);
/* A box with a mark and text after it; a click toggles it (VALUE_CHANGED). */
lcd_ui_obj_t *lcd_ui_checkbox_create(lcd_ui_obj_t *parent, const char *text);

/* Slider from min to max (value min): horizontal, or vertical (min at the bottom) when taller than
 * wide. The knob follows the finger from the press on; VALUE_CHANGED on each change of value. */
lcd_ui_obj_t *lcd_ui_slider_create(lcd_ui_obj_t *parent, int32_t min, int32_t max);
/* An arc gauge from min to max swept clockwise over 270 degrees from the lower left, with the value
 * in its middle. Shows only; with lcd_ui_obj_set_clickable(arc, true) the finger drags it. */
lcd_ui_obj_t *lcd_ui_arc_create(lcd_ui_obj_t *parent, int32_t min, int32_t max);
/* Progress bar from min to max, filled from the left. */
lcd_ui_obj_t *lcd_ui_bar_create(lcd_ui_obj_t *parent, int32_t min, int32_t max);

/* A picture (PNG, JPEG, GIF or BMP) fitted into the object (IMAGE_FIT_INSIDE); an animated GIF plays at
 * its frames' delays on the caller's clock. CONTENT size: the picture's own. NULL path: empty. */
lcd_ui_obj_t *lcd_ui_image_create(lcd_ui_obj_t *parent, const char *path);
/* Returns false (picture unchanged) when the file cannot be read. */
bool lcd_ui_image_set_file(lcd_ui_obj_t *obj, const char *path);

/* A scrolling list of `count` rows of `row_height` pixels (0: from the font), their text asked for
 * as they come into view: row_text(index, buffer, size, user) writes row `index`'s text (UTF-8)
 * into buffer. A drag scrolls it; lifting while it moves lets it run on and slow down (inertia);
 * pulled past an end it follows the finger at a third of the distance and springs back on release.
 * A tap on a row is CLICKED with index = row; SCROLL events tell the offset. */
typedef void (*lcd_ui_row_text_cb_t)(int32_t index, char *buffer, size_t size, void *user);
lcd_ui_obj_t *lcd_ui_list_create(lcd_ui_obj_t *parent, int32_t count, int16_t row_height,
                                 lcd_ui_row_text_cb_t row_text, void *user);
void lcd_ui_list_set_count(lcd_ui_obj_t *obj, int32_t count);
int32_t lcd_ui_list_count(const lcd_ui_obj_t *obj);
/* The list's offset: pixels scrolled from the top (clamped to the ends; stops any motion). */
void lcd_ui_list_scroll_to(lcd_ui_obj_t *obj, int32_t offset);
int32_t lcd_ui_list_offset(const lcd_ui_obj_t *obj);
/* Redraws the rows (after their texts changed). */
void lcd_ui_list_refresh_rows(lcd_ui_obj_t *obj);

/* Pages with a title bar; a swipe left or right over a page, or a tap on a title, changes the page
 * (VALUE_CHANGED, value = page), sliding over 200 ms. */
lcd_ui_obj_t *lcd_ui_tabs_create(lcd_ui_obj_t *parent);
/* A new page (a container to put widgets in) with its title. */
lcd_ui_obj_t *lcd_ui_tabs_add(lcd_ui_obj_t *tabs, const char *title);
void lcd_ui_tabs_set_page(lcd_ui_obj_t *tabs, int32_t page, bool animate);
int32_t lcd_ui_tabs_page(const lcd_ui_obj_t *tabs);

/* A numeric keypad: the number typed above 12 keys (1-9, "<" to delete, 0, "OK"). Each key
 * changes the text (VALUE_CHANGED, index = the key); "OK" is CLICKED with the text kept.
 * At most max_digits digits (1 to 32). */
lcd_ui_obj_t *lcd_ui_keypad_create(lcd_ui_obj_t *parent, int32_t max_digits);

/* A message over everything: a dimmed screen, a box with title, text and up to 3 buttons (NULL
 * terminated labels; NULL or none: one "OK"). Touch reaches nothing else while it shows. A button's
 * click is CLICKED on the message box with index = the button, after which the box deletes itself. */
lcd_ui_obj_t *lcd_ui_msgbox_create(lcd_ui_t *ui, const char *title, const char *text, const char *const *buttons);
/* A short message near the bottom over everything, gone duration_ms after the refresh that first
 * shows it. A new toast replaces the one showing. */
lcd_ui_obj_t *lcd_ui_toast_show(lcd_ui_t *ui, const char *text, uint32_t duration_ms);

#ifdef __cplusplus
}
#endif

#endif
