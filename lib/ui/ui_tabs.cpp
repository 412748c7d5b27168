// Tab pages: a title bar over pages side by side, one in view; a swipe or a tap on a title slides
// to another page.
#include <algorithm>
#include <cmath>
#include <memory>

#include "GUI_DrawText.h"
#include "ui_draw.h"
#include "ui_internal.h"
#include "ui_widgets.h"

namespace lcd_ui_impl {
namespace {

// Shows one page of several under a bar of titles. A tap goes through release_tabs and a swipe
// through tabs_swipe; both call lcd_ui_tabs_set_page, which changes the page at once and leaves
// the distance still to travel in slide. tick_tabs shrinks slide to 0 and asks for a layout each
// time, and arrange_tabs then shifts the pages by it while draw_tabs moves the indicator.
// lcd_ui_tabs_set_page emits no event itself; the tap and swipe paths do.
constexpr uint32_t kSlideMs = 200;
constexpr int32_t kIndicator = 3;

struct TabsState : Extra {
  int32_t page = 0;
  // Negative while moving to a later page: from page 0 to 1 it runs from -1 to 0.
  double slide = 0;  // how far (in pages) the view still has to go, drawn as an offset
  double slide_from = 0;
  uint32_t t0 = 0;
  bool sliding = false, clock = false;
};

TabsState& state(const lcd_ui_obj& o) { return *static_cast<TabsState*>(o.extra.get()); }

int32_t header_height(const lcd_ui_obj& o) { return line_height(font_of(o)) + 14; }

// Deleted pages can still be in children, so page numbers count only the live ones.
int32_t page_count(const lcd_ui_obj& o) {
  int32_t n = 0;
  for (const lcd_ui_obj* c : o.children) n += !c->deleted;
  return n;
}

void draw_tabs(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  const Area header{o.area.x, o.area.y, o.area.w, header_height(o)};
  background(gc, header, s);
  fill(gc, {header.x, header.bottom() - 1, header.w, 1}, s.border);
  const int32_t n = page_count(o);
  if (n == 0) return;
  const TabsState& t = state(o);
  int32_t i = 0;
  for (const lcd_ui_obj* c : o.children) {
    if (c->deleted) continue;
    // Both edges are rounded from the full width, so cells meet with no gap: 100 over three gives
    // 33, 33 and 34.
    const Area cell{header.x + header.w * i / n, header.y, header.w * (i + 1) / n - header.w * i / n, header.h - kIndicator};
    text(gc, cell, c->text.c_str(), font_of(o), i == t.page ? s.accent : s.fg, TEXT_ALIGN_CENTER, false);
    ++i;
  }
  // The indicator slides with the pages.
  const double at = t.page + t.slide;
  const int32_t w = header.w / n;
  fill(gc, {header.x + static_cast<int32_t>(std::lround(at * header.w / n)), header.bottom() - kIndicator, w, kIndicator}, s.accent);
}

void arrange_tabs(lcd_ui_obj& o) {
  const TabsState& t = state(o);
  const int32_t hh = header_height(o);
  const Area body{o.area.x, o.area.y + hh, o.area.w, std::max(0, o.area.h - hh)};
  int32_t i = 0;
  for (lcd_ui_obj* c : o.children) {
    if (c->deleted) continue;
    const double dx = (i - t.page - t.slide) * body.w;
    c->area = {body.x + static_cast<int32_t>(std::lround(dx)), body.y, body.w, body.h};
    ++i;
  }
}

bool release_tabs(lcd_ui_obj& o, int32_t x, int32_t y, bool inside, uint32_t now) {
  const int32_t n = page_count(o);
  if (inside && n > 0 && y < o.area.y + header_height(o)) {
    // Equal cells by x: 250 in a width of 320 with 3 pages is 750 / 320, page 2.
    lcd_ui_tabs_set_page(&o, std::clamp((x - o.area.x) * n / std::max(1, o.area.w), 0, n - 1), true);
    emit(o, LCD_UI_EVENT_VALUE_CHANGED, state(o).page, state(o).page, now);
  }
  return false;
}

bool tick_tabs(lcd_ui_obj& o, uint32_t now) {
  TabsState& t = state(o);
  if (!t.sliding) return false;
  // The slide starts at its first tick, as lcd_ui_tabs_set_page is given no time.
  if (!t.clock) {
    t.t0 = now;
    t.clock = true;
  }
  const double f = std::min(1.0, double(now - t.t0) / kSlideMs);
  // Ease out: from -1, halfway through the time leaves -0.25.
  t.slide = t.slide_from * (1.0 - f) * (1.0 - f);
  if (f >= 1.0) {
    t.slide = 0;
    t.sliding = false;
  }
  // The pages' areas depend on slide, so they need a new layout and not just a redraw.
  request_layout(o.ui);
  lcd_ui_obj_invalidate(&o);
  return t.sliding;
}

}  // namespace

void tabs_swipe(lcd_ui_obj& tabs, int dir, uint32_t now) {
  const int32_t page = state(tabs).page + dir;
  if (page < 0 || page >= page_count(tabs)) return;
  lcd_ui_tabs_set_page(&tabs, page, true);
  emit(tabs, LCD_UI_EVENT_VALUE_CHANGED, page, page, now);
}

const Kind kTabsKind = {draw_tabs, nullptr, nullptr, nullptr, release_tabs, tick_tabs, arrange_tabs, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

lcd_ui_obj_t* lcd_ui_tabs_create(lcd_ui_obj_t* parent) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_TABS);
  if (!o) return nullptr;
  o->extra = std::make_unique<TabsState>();
  o->clickable = true;
  o->w = o->h = LCD_UI_SIZE_FILL;
  return o;
}

lcd_ui_obj_t* lcd_ui_tabs_add(lcd_ui_obj_t* tabs, const char* title) {
  if (!tabs || tabs->kind_id != LCD_UI_KIND_TABS) return nullptr;
  lcd_ui_obj* page = new_obj(tabs, LCD_UI_KIND_CONTAINER);
  if (page) page->text = title ? title : "";
  lcd_ui_obj_invalidate(tabs);
  return page;
}

void lcd_ui_tabs_set_page(lcd_ui_obj_t* tabs, int32_t page, bool animate) {
  if (tabs->kind_id != LCD_UI_KIND_TABS) return;
  TabsState& t = state(*tabs);
  // With no pages this gives 0.
  page = std::clamp(page, 0, std::max(0, page_count(*tabs) - 1));
  if (page == t.page) return;
  // Starts from where the view is now: at 0.75 on the way to page 1, a change to 2 leaves -1.25 to
  // go, with no jump.
  const double was = t.page + t.slide;
  t.page = page;
  tabs->value = page;
  t.slide = animate ? was - page : 0.0;
  t.slide_from = t.slide;
  t.sliding = animate;
  t.clock = false;
  if (animate) tabs->ui->animating = true;
  request_layout(tabs->ui);
  lcd_ui_obj_invalidate(tabs);
}

int32_t lcd_ui_tabs_page(const lcd_ui_obj_t* tabs) { return tabs->kind_id == LCD_UI_KIND_TABS ? state(*tabs).page : 0; }

}  // extern "C"
