// Layout: the screen is the canvas; each object's area comes from its parent's content box, by
// position and size, or by the parent's flex row or column. Areas that moved are redrawn where
// they were and where they are.
#include <algorithm>
#include <utility>

#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// Turns sizes, offsets and flex settings into pixel areas. layout_all gives the whole canvas to
// the screen and the top layer, then layout_children walks down each tree, since a parent's area
// must be final before its content box can place children. natural_size runs the other way, adding
// up children for a size left to content. The flex code sees width and height as main and cross
// through Axis, so one path serves rows and columns.
struct Axis {
  bool row;
  int32_t main(int32_t w, int32_t h) const { return row ? w : h; }
  int32_t cross(int32_t w, int32_t h) const { return row ? h : w; }
};

// A fixed size wins, zero included; a fill takes the rest, or 0 when the child starts beyond it;
// other negative values take the natural size.
int32_t resolve(int16_t set, int32_t natural, int32_t rest) {
  if (set >= 0) return set;
  return set == LCD_UI_SIZE_FILL ? std::max(0, rest) : natural;
}

void place_absolute(lcd_ui_obj& parent, const Area& content) {
  for (lcd_ui_obj* c : parent.children) {
    int32_t nw = 0, nh = 0;
    if (c->w < 0 || c->h < 0) natural_size(*c, &nw, &nh);
    // The rest is counted from the child's own offset: a fill at x 30 in 200 pixels gets 170.
    c->area = {content.x + c->x, content.y + c->y, resolve(c->w, nw, content.w - c->x), resolve(c->h, nh, content.h - c->y)};
  }
}

void place_flex(lcd_ui_obj& parent, const Area& content) {
  const Axis ax{parent.layout == LCD_UI_LAYOUT_ROW};
  std::vector<lcd_ui_obj*> items;
  for (lcd_ui_obj* c : parent.children) {
    if (!c->hidden && !c->deleted) items.push_back(c);
  }
  // With no items, size() - 1 below would wrap round.
  if (items.empty()) return;
  const int32_t content_main = ax.main(content.w, content.h), content_cross = ax.cross(content.w, content.h);
  const int16_t gap = parent.gap;
  std::vector<int32_t> mains(items.size()), crosses(items.size()), grows(items.size());
  int32_t used = gap * static_cast<int32_t>(items.size() - 1), total_grow = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const lcd_ui_obj& c = *items[i];
    int32_t nw = 0, nh = 0;
    natural_size(c, &nw, &nh);
    const int16_t set_main = ax.row ? c.w : c.h, set_cross = ax.row ? c.h : c.w;
    mains[i] = set_main >= 0 ? set_main : (set_main == LCD_UI_SIZE_FILL ? 0 : ax.main(nw, nh));
    // A fill starts from 0 and lives on its share, so it needs a grow of at least 1.
    grows[i] = set_main == LCD_UI_SIZE_FILL ? std::max<int32_t>(1, c.grow) : c.grow;
    const bool stretch = set_cross == LCD_UI_SIZE_FILL || (set_cross == LCD_UI_SIZE_CONTENT && parent.cross_align == LCD_UI_ALIGN_STRETCH);
    crosses[i] = set_cross >= 0 ? set_cross : (stretch ? content_cross : ax.cross(nw, nh));
    used += mains[i];
    total_grow += grows[i];
  }
  int32_t free = content_main - used;
  if (free > 0 && total_grow > 0) {
    int32_t left = free, grow_left = total_grow;
    for (size_t i = 0; i < items.size(); ++i) {
      if (grows[i] == 0) continue;
      // Dividing what is left by the grow that is left carries the rounding forward, so the shares
      // add up to free: 100 over three equal items gives 33, 33 and 34.
      const int32_t share = left * grows[i] / grow_left;
      mains[i] += share;
      left -= share;
      grow_left -= grows[i];
    }
    // Nothing remains for main_align to spread.
    free = 0;
  }
  int32_t pos = 0, spacing = gap;
  if (free > 0) {
    switch (parent.main_align) {
      case LCD_UI_ALIGN_CENTER: pos = free / 2; break;
      case LCD_UI_ALIGN_END: pos = free; break;
      case LCD_UI_ALIGN_SPACE_BETWEEN:
        // Rounded down: 50 over four items adds 16 to each gap and leaves 2 at the end.
        if (items.size() > 1) spacing += free / static_cast<int32_t>(items.size() - 1);
        break;
      default: break;
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    int32_t cross_pos = 0;
    if (parent.cross_align == LCD_UI_ALIGN_CENTER) cross_pos = (content_cross - crosses[i]) / 2;
    if (parent.cross_align == LCD_UI_ALIGN_END) cross_pos = content_cross - crosses[i];
    Area& a = items[i]->area;
    if (ax.row) {
      a = {content.x + pos, content.y + cross_pos, mains[i], crosses[i]};
    } else {
      a = {content.x + cross_pos, content.y + pos, crosses[i], mains[i]};
    }
    pos += mains[i] + spacing;
  }
}

void layout_children(lcd_ui_obj& o) {
  const Area content = content_box(o);
  if (o.layout == LCD_UI_LAYOUT_NONE) {
    place_absolute(o, content);
  } else {
    place_flex(o, content);
  }
  // After the default placing, which it may override, and before the descent, which uses the
  // children's areas.
  if (o.kind->arrange) o.kind->arrange(o);
  for (lcd_ui_obj* c : o.children) layout_children(*c);
}

void collect(lcd_ui_obj& o, std::vector<std::pair<lcd_ui_obj*, Area>>& out) {
  out.emplace_back(&o, visible_area(o));
  for (lcd_ui_obj* c : o.children) collect(*c, out);
}

}  // namespace

// Negative means unset and takes the kind's default; an explicit 0 stays 0.
int32_t padding_of(const lcd_ui_obj& o) {
  if (o.padding >= 0) return o.padding;
  switch (o.kind_id) {
    case LCD_UI_KIND_BUTTON: return 8;
    case LCD_UI_KIND_MSGBOX: return 10;
    case LCD_UI_KIND_TOAST: return 8;
    case LCD_UI_KIND_KEYPAD: return 4;
    default: return 0;
  }
}

Area content_box(const lcd_ui_obj& o) { return inset(o.area, padding_of(o)); }

void natural_size(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  *w = 0;
  *h = 0;
  if (o.kind->natural) {
    o.kind->natural(o, w, h);
    return;
  }
  // A container: what its children need, laid out as it lays them out.
  int32_t main = 0, cross = 0, n = 0;
  for (const lcd_ui_obj* c : o.children) {
    if (c->hidden || c->deleted) continue;
    int32_t cw = 0, ch = 0;
    natural_size(*c, &cw, &ch);
    // A fixed size replaces the measured one; a fill counts as its natural size here.
    if (c->w >= 0) cw = c->w;
    if (c->h >= 0) ch = c->h;
    if (o.layout == LCD_UI_LAYOUT_ROW) {
      main += cw;
      cross = std::max(cross, ch);
    } else if (o.layout == LCD_UI_LAYOUT_COLUMN) {
      main += ch;
      cross = std::max(cross, cw);
    } else {
      // Without flex, main is the farthest right edge and cross the farthest bottom edge.
      main = std::max(main, c->x + cw);
      cross = std::max(cross, c->y + ch);
    }
    ++n;
  }
  if (n > 1 && o.layout != LCD_UI_LAYOUT_NONE) main += o.gap * (n - 1);
  const int32_t pad = 2 * padding_of(o);
  if (o.layout == LCD_UI_LAYOUT_COLUMN) {
    *w = cross + pad;
    *h = main + pad;
  } else {
    *w = main + pad;
    *h = cross + pad;
  }
}

void layout_all(lcd_ui* ui) {
  std::vector<std::pair<lcd_ui_obj*, Area>> before;
  collect(*ui->screen, before);
  collect(*ui->top, before);
  const Area all{0, 0, ui->canvas.Width, ui->canvas.Height};
  // Set before the invalidate_area calls below, which clip to the screen's area.
  ui->screen->area = all;
  ui->top->area = all;
  layout_children(*ui->screen);
  layout_children(*ui->top);
  ui->layout_dirty = false;
  for (const auto& [o, was] : before) {
    const Area now = visible_area(*o);
    if (now == was) continue;
    invalidate_area(ui, was);
    invalidate_area(ui, now);
  }
}

}  // namespace lcd_ui_impl
