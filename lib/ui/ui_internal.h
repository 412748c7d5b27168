// The object tree's inside, shared by the files of lcd_ui: objects, the widget classes' hooks, the
// UI's state, and the geometry they share. C++ only, private to the library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GUI_Paint.h"
#include "gesture.h"
#include "lcd_ui.h"

namespace lcd_ui_impl {

struct Area {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t right() const { return x + w; }
  int32_t bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  bool operator==(const Area&) const = default;
};

Area intersect(const Area& a, const Area& b);
Area bounding(const Area& a, const Area& b);
Area inset(const Area& a, int32_t by);

// What a drawing hook may use: the offset of the clip's origin (the canvas under it is a view of
// the clip, so a pixel at canvas (x, y) is drawn at (x - ox, y - oy)).
struct Gc {
  int32_t ox = 0, oy = 0;
};

// Widget-specific state that does not fit the common fields (list motion, GIF, tabs).
struct Extra {
  virtual ~Extra() = default;
};

struct Kind {
  // Draws the object's own look (children are drawn after it, over it).
  void (*draw)(lcd_ui_obj& o, const Gc& gc);
  // The size the content needs, for LCD_UI_SIZE_CONTENT.
  void (*natural)(const lcd_ui_obj& o, int32_t* w, int32_t* h);
  // Touch hooks, in canvas coordinates; null: nothing beyond the common press and click. A kind
  // with a drag hook keeps its press when the finger moves (sliders, lists); others give it up.
  void (*press)(lcd_ui_obj& o, int32_t x, int32_t y, uint32_t now);
  void (*drag)(lcd_ui_obj& o, int32_t x, int32_t y, uint32_t now);
  // The finger lifted, or the press was given up (inside false). Returns whether the common
  // click follows (widgets that tell their own clicks return false).
  bool (*release)(lcd_ui_obj& o, int32_t x, int32_t y, bool inside, uint32_t now);
  // Advances animations to now; returns true while one still runs.
  bool (*tick)(lcd_ui_obj& o, uint32_t now);
  // Places children that the widget arranges itself, after the common layout of its content.
  void (*arrange)(lcd_ui_obj& o);
  // Which of the widget's items the finger holds (a list's row), for a long press; -1 for none.
  int32_t (*pressed_index)(const lcd_ui_obj& o);
};

struct Handler {
  lcd_ui_event_kind_t kind;
  lcd_ui_event_cb_t cb;
  void* user;
};

}  // namespace lcd_ui_impl

struct lcd_ui_obj {
  lcd_ui* ui = nullptr;
  uint32_t id = 0;
  lcd_ui_obj* parent = nullptr;
  std::vector<lcd_ui_obj*> children;
  lcd_ui_kind_t kind_id = LCD_UI_KIND_CONTAINER;
  const lcd_ui_impl::Kind* kind = nullptr;

  int16_t x = 0, y = 0, w = LCD_UI_SIZE_CONTENT, h = LCD_UI_SIZE_CONTENT;
  lcd_ui_impl::Area area;  // on the canvas, as laid out
  bool hidden = false, disabled = false, clickable = false, checked = false, checkable = false;
  bool pressed = false, deleted = false, wrap = false;
  uint8_t grow = 0;
  uint8_t align = 0;  // text alignment (TEXT_ALIGN)
  lcd_ui_layout_t layout = LCD_UI_LAYOUT_NONE;
  lcd_ui_align_t main_align = LCD_UI_ALIGN_START, cross_align = LCD_UI_ALIGN_START;
  int16_t gap = 0, padding = -1;  // padding -1: the kind's default
  int32_t value = 0, min = 0, max = 100;
  int32_t shown_value = 0;  // the value drawn while a transition runs
  uint32_t anim_start = 0, anim_ms = 0;
  int32_t anim_from = 0;
  bool animating = false;
  bool anim_clock = false;  // anim_start holds the transition's start
  std::string text;
  const uFONT* font = nullptr;
  std::unique_ptr<lcd_ui_style_t> styles[LCD_UI_STATE_COUNT];
  std::vector<lcd_ui_impl::Handler> handlers;
  std::unique_ptr<lcd_ui_impl::Extra> extra;
  void* user = nullptr;
};

struct lcd_ui {
  PAINT canvas{};  // the canvas the UI draws on (its rotation included)
  lcd_ui_theme_t theme{};
  lcd_ui_obj* screen = nullptr;
  std::unordered_map<uint32_t, lcd_ui_obj*> by_id;  // every object of the tree but the top layer
  uint32_t next_id = 1;
  lcd_ui_obj* top = nullptr;  // the layer over the screen: message boxes, toasts
  std::vector<lcd_ui_impl::Area> dirty;
  bool layout_dirty = true;
  bool animating = false;  // an animation ran at the last refresh, or one was started since
  lcd_ui_event_cb_t hook = nullptr;
  void* hook_user = nullptr;
  int dispatching = 0;  // events being delivered: deletions wait until the outermost ends

  // The touch under way.
  bool touching = false, multi = false, moved = false, long_told = false, given_up = false;
  bool swipe_ok = false;  // the touch that ended may change tab pages by swiping
  int32_t down_x = 0, down_y = 0, last_x = 0, last_y = 0;
  uint32_t down_ms = 0, last_report_ms = 0;
  lcd_ui_obj* target = nullptr;    // the object pressed
  lcd_ui_obj* scroller = nullptr;  // the list that took the drag over
  gesture_tracker_t gestures{};
  lcd_ui_obj* toast = nullptr;
  uint32_t toast_ms = 0, toast_until = 0;
  bool toast_clock = false;  // toast_until holds when the toast goes
};

namespace lcd_ui_impl {

// Tree.
lcd_ui_obj* new_obj(lcd_ui_obj* parent, lcd_ui_kind_t kind);
void request_layout(lcd_ui* ui);
void invalidate_area(lcd_ui* ui, const Area& area);
// The object's area as far as its ancestors let it show (empty when it or one of them is hidden).
Area visible_area(const lcd_ui_obj& o);
bool shown(const lcd_ui_obj& o);
void free_deleted(lcd_ui* ui);
void layout_all(lcd_ui* ui);
void natural_size(const lcd_ui_obj& o, int32_t* w, int32_t* h);
int32_t padding_of(const lcd_ui_obj& o);
Area content_box(const lcd_ui_obj& o);

// Events.
void emit(lcd_ui_obj& o, lcd_ui_event_kind_t kind, int32_t value, int32_t index, uint32_t now);
void emit_at(lcd_ui_obj& o, lcd_ui_event_kind_t kind, int32_t value, int32_t index, int32_t x, int32_t y, uint32_t now);

// Styles.
lcd_ui_style_t theme_style(const lcd_ui_theme_t& theme, lcd_ui_kind_t kind, lcd_ui_state_t state);
lcd_ui_style_t current_style(const lcd_ui_obj& o);
const uFONT* font_of(const lcd_ui_obj& o);
int32_t line_height(const uFONT* font);

// Values.
int32_t clamp_value(const lcd_ui_obj& o, int32_t v);
// Sets the value from touch: invalidates and tells VALUE_CHANGED when it changed.
void set_value_by_touch(lcd_ui_obj& o, int32_t v, uint32_t now);
// Starts or advances a value transition; returns true while it runs.
bool tick_value(lcd_ui_obj& o, uint32_t now);

// Widget classes.
extern const Kind kScreenKind, kContainerKind, kLabelKind, kButtonKind, kSwitchKind, kCheckboxKind, kSliderKind,
    kArcKind, kBarKind, kImageKind, kListKind, kTabsKind, kKeypadKind, kMsgboxKind, kToastKind, kTopKind;
const Kind* kind_of(lcd_ui_kind_t id);

}  // namespace lcd_ui_impl
