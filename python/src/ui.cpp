// The touch UI for Python (touchlcd.ui): a UI on a canvas of the package, its objects named by id
// (never by pointer, so a deleted object is an error, not a crash), Python callables as callbacks.
// Every call runs with the GIL held: callbacks and row texts are Python code called from inside.
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bindings.h"
#include "canvas.h"
#include "lcd_ui.h"
#include "ufonts.h"

namespace py = pybind11;

namespace touchlcd {
namespace {

// A UI and what its callbacks need kept alive; the first exception a callback raised waits here
// until the call that ran it returns.
struct Ui {
  // Null until lcd_ui_create succeeds, so a constructor that throws earlier leaves the destructor
  // nothing to destroy.
  lcd_ui_t* ui = nullptr;
  // Holding the Python object keeps the canvas alive for as long as the UI made on it. Members are
  // destroyed in reverse order, so it is released after the fonts and callables.
  py::object canvas;
  // Entries are added and never removed, so a callable lives as long as the Ui, even after the
  // object it serves is deleted. The capsules that free the Handler and RowSource records are kept
  // here too.
  std::vector<std::unique_ptr<py::object>> callables;
  // None means no hook. on_hook tests for it on each event, so Python can set or clear the hook
  // without registering again with the library.
  py::object hook = py::none();
  // While this is set, call and row_text return without running Python, so a later error cannot
  // replace the first one.
  std::unique_ptr<py::error_already_set> pending;
  // The font objects the objects draw with, by (object id, style state or kObjectFont): the UI
  // holds only their uFONT pointers.
  std::map<std::pair<uint32_t, int>, py::object> fonts;

  // The library's UI goes first, in the body, while the members are still intact. Anything it
  // calls or reads while being destroyed still finds its callables and fonts; the members are
  // released only afterwards.
  ~Ui() {
    if (ui) lcd_ui_destroy(ui);
  }

  // Turns an id from Python into a pointer for one call. The bindings look it up afresh each time
  // and do not store the pointer, because the object may be gone by the next call.
  lcd_ui_obj_t* obj(uint32_t id) const {
    lcd_ui_obj_t* o = lcd_ui_obj_find(ui, id);
    if (!o) throw py::value_error("the object has been deleted");
    return o;
  }

  // Runs one Python callback with the event flattened to a tuple: kind, target id, value, index,
  // x, y, time. The target goes over as an id, like every object Python sees.
  void call(const py::object& f, const lcd_ui_event_t* e) {
    if (pending) return;
    // The caller is the library's own code, so a Python error must not unwind through it. It is
    // caught here and raised again by rethrow once the library has returned.
    try {
      f(py::make_tuple(static_cast<int>(e->kind), lcd_ui_obj_id(e->target), e->value, e->index, e->x, e->y, e->time_ms));
    } catch (py::error_already_set& error) {
      pending = std::make_unique<py::error_already_set>(std::move(error));
    }
  }

  // Raises what a callback raised during the last call into the library.
  void rethrow() {
    if (!pending) return;
    // Moved to a local first, so pending is already empty when the exception leaves. Otherwise
    // callbacks would stay switched off after Python had handled the error.
    std::unique_ptr<py::error_already_set> error = std::move(pending);
    throw std::move(*error);
  }

  // Takes ownership of a Python object and returns an address the library side can hold. Each
  // object has its own heap allocation, so the address stays valid when the vector grows and moves
  // its elements.
  py::object* keep(py::object f) {
    callables.push_back(std::make_unique<py::object>(std::move(f)));
    return callables.back().get();
  }

  // The uFONT for a font given from Python: None (the theme's), a name (a shipped font, or the
  // one in use at that place when it has that name), or a font object, kept while it is in use.
  const uFONT* font_for(uint32_t id, int slot, const py::object& font, const uFONT* current);

  // Whether the font at that place is the font object kept for it.
  bool holds(uint32_t id, int slot, const uFONT* font) const {
    // Both tests matter: an entry must exist for this id and slot, and its uFONT must be the very
    // one in use. Comparing pointers rather than names tells two fonts of the same name apart.
    const auto kept = fonts.find({id, slot});
    return font && kept != fonts.end() && ufont_of(kept->second) == font;
  }
};

// Shares the int half of the fonts key with the style states, so an object's own font and its
// per-state fonts are kept under separate entries.
constexpr int kObjectFont = -1;

// What the library hands back as the user pointer for one "on" registration. Both pointers are
// borrowed: the Ui owns the callable and, through a capsule, this record as well.
struct Handler {
  Ui* owner;
  py::object* f;
};

void on_event(const lcd_ui_event_t* e, void* user) {
  auto* h = static_cast<Handler*>(user);
  h->owner->call(*h->f, e);
}

// The user pointer is the Ui itself rather than a Handler, since there is one hook for each UI and
// it can be replaced at any time.
void on_hook(const lcd_ui_event_t* e, void* user) {
  auto* u = static_cast<Ui*>(user);
  if (!u->hook.is_none()) u->call(u->hook, e);
}

// The same arrangement as Handler, for a list's row callable; it has to stay alive as long as the
// list may ask for a row.
struct RowSource {
  Ui* owner;
  py::object* f;
};

void row_text(int32_t index, char* buffer, size_t size, void* user) {
  auto* r = static_cast<RowSource*>(user);
  // A size of zero has to stop here, because size - 1 below would wrap to a huge number and leave
  // no room for the terminator.
  if (r->owner->pending || size == 0) return;
  try {
    // The result goes through Python's str(), so the callable may return any object: the number 5
    // becomes the row text "5".
    const std::string text = py::str((*r->f)(index));
    // Leaves one byte for the terminator. With a buffer of 8 and a text of 9 bytes, n is 7: seven
    // bytes are copied and the zero goes to index 7.
    const size_t n = std::min(text.size(), size - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
  } catch (py::error_already_set& error) {
    r->owner->pending = std::make_unique<py::error_already_set>(std::move(error));
  }
}

// Matches the whole name exactly, case included, and skips shipped fonts without a name. The
// pointer returned is to the library's own table, so nothing has to be kept alive for it.
const uFONT* font_named(const std::string& name) {
  for (const uFONT* f : UFONTS_SHIPPED) {
    if (f->name && name == f->name) return f;
  }
  throw py::value_error("no shipped font is named " + name + " (give a touchlcd.fonts.Font)");
}

// Resolves a font and updates the fonts map together, so callers must pass the result on to the
// library for the same id and slot. Each call first sweeps out the entries whose id no longer
// resolves.
const uFONT* Ui::font_for(uint32_t id, int slot, const py::object& font, const uFONT* current) {
  // Objects deleted since are let go of here rather than followed through every deletion.
  for (auto it = fonts.begin(); it != fonts.end();) it = lcd_ui_obj_find(ui, it->first.first) ? std::next(it) : fonts.erase(it);
  // A null font stands for the theme's, so no Python object has to be held for this place any
  // more.
  if (font.is_none()) {
    fonts.erase({id, slot});
    return nullptr;
  }
  if (py::isinstance<py::str>(font)) {
    const std::string name = font.cast<std::string>();
    // Lets a style read as a dict be written back. The dict carries a font object only by its
    // name, which may not be a shipped one; matching the current font first keeps that object and
    // its entry in place.
    if (current && current->name && name == current->name) return current;
    fonts.erase({id, slot});
    return font_named(name);
  }
  const uFONT* f = ufont_of(font);
  fonts[{id, slot}] = font;
  return f;
}

// The font at a place as Python sees it: None (the theme's), true when it is the font object
// given there, else the font's name.
py::object font_seen(const Ui& u, uint32_t id, int slot, const uFONT* f) {
  // A null pointer and an unnamed font are different answers: the first gives None, the second an
  // empty string.
  if (!f) return py::none();
  if (u.holds(id, slot, f)) return py::bool_(true);
  return py::str(f->name ? f->name : "");
}

py::dict style_dict(const lcd_ui_style_t& s) {
  py::dict d;
  d["bg"] = s.bg;
  d["bg_opa"] = s.bg_opa;
  d["fg"] = s.fg;
  d["accent"] = s.accent;
  d["track"] = s.track;
  d["border"] = s.border;
  d["border_width"] = s.border_width;
  d["radius"] = s.radius;
  // Only the name fits in the dict, and a font without one reads as None, like the theme's. Both
  // branches are cast to py::object because the conditional needs a single type.
  d["font"] = s.font && s.font->name ? py::object(py::str(s.font->name)) : py::object(py::none());
  return d;
}

// The style a dict gives; its font is resolved by the caller.
lcd_ui_style_t style_of(const py::dict& d) {
  // Zeroed first, so the font is null until set_style fills it in.
  lcd_ui_style_t s{};
  // Each key must be there and its value must fit the field: a missing key raises KeyError, and a
  // colour of 65536 or an opacity of 256 fails the cast instead of wrapping.
  s.bg = d["bg"].cast<uint16_t>();
  s.bg_opa = d["bg_opa"].cast<uint8_t>();
  s.fg = d["fg"].cast<uint16_t>();
  s.accent = d["accent"].cast<uint16_t>();
  s.track = d["track"].cast<uint16_t>();
  s.border = d["border"].cast<uint16_t>();
  s.border_width = d["border_width"].cast<uint8_t>();
  s.radius = d["radius"].cast<uint8_t>();
  return s;
}

const lcd_ui_theme_t* theme_named(const std::string& name) {
  if (name == "light") return lcd_ui_theme_light();
  if (name == "dark") return lcd_ui_theme_dark();
  throw py::value_error("theme must be 'light' or 'dark'");
}

}  // namespace

void register_ui(py::module_& m) {
  py::class_<Ui, std::shared_ptr<Ui>>(m, "_UI")
      .def(py::init([](py::object canvas, const std::string& theme) {
        // The Ui is on the heap behind a shared_ptr from the start, because its address is given
        // to the library as a user pointer and must not change.
        auto u = std::make_shared<Ui>();
        Canvas& c = canvas.cast<Canvas&>();
        // lcd_ui_create takes only a theme, not a canvas, so the canvas has to be selected before
        // it is called.
        c.select();
        u->ui = lcd_ui_create(theme_named(theme));
        // Reaches Python as MemoryError.
        if (!u->ui) throw std::bad_alloc();
        u->canvas = std::move(canvas);
        lcd_ui_set_event_hook(u->ui, on_hook, u.get());
        return u;
      }))
      .def("set_theme", [](Ui& u, const std::string& theme) { lcd_ui_set_theme(u.ui, theme_named(theme)); })
      .def("set_rotation",
           [](Ui& u, uint16_t rotate) {
             // The canvas's own rotate changes only after the library has accepted the value, so a
             // refused angle leaves the two in agreement.
             if (!lcd_ui_set_rotation(u.ui, rotate)) throw py::value_error("rotate must be 0, 90, 180 or 270");
             u.canvas.cast<Canvas&>().rotate = rotate;
           })
      .def("set_hook", [](Ui& u, py::object f) { u.hook = std::move(f); })
      .def("poll",
           [](Ui& u) {
             // Events and row texts may run Python in here. rethrow must come after the library
             // has returned, and when it throws, the drawn count is dropped.
             const uint32_t drawn = lcd_ui_poll(u.ui);
             u.rethrow();
             return drawn;
           })
      .def("refresh",
           [](Ui& u, uint32_t now) {
             const uint32_t drawn = lcd_ui_refresh(u.ui, now);
             u.rethrow();
             return drawn;
           })
      .def("report",
           [](Ui& u, const std::vector<std::pair<uint16_t, uint16_t>>& points, bool none, uint32_t now) {
             touch_data_t t{};
             // At most two points are passed on: with three given, touch_num ends at 2 and the
             // third is ignored.
             for (size_t i = 0; i < points.size() && i < 2; ++i) {
               t.coords[i] = {points[i].first, points[i].second};
               ++t.touch_num;
             }
             // "none" is not the same as an empty list: it passes a null pointer, while an empty
             // list passes a report with touch_num 0.
             lcd_ui_report(u.ui, none ? nullptr : &t, now);
             u.rethrow();
           })
      .def("busy", [](Ui& u) { return lcd_ui_busy(u.ui); })
      .def("screen", [](Ui& u) { return lcd_ui_obj_id(lcd_ui_screen(u.ui)); })
      .def("exists", [](Ui& u, uint32_t id) { return lcd_ui_obj_find(u.ui, id) != nullptr; })
      .def("at", [](Ui& u, int16_t x, int16_t y) { return lcd_ui_obj_id(lcd_ui_obj_at(u.ui, x, y)); })
      .def("create",
           [](Ui& u, const std::string& kind, uint32_t parent, py::object a, py::object b) -> uint32_t {
             lcd_ui_obj_t* p = u.obj(parent);
             // The argument "a" is a text for some kinds and a number for others. Anything but a
             // str becomes an empty text here, so the kinds with a range can still cast it to an
             // integer below.
             const std::string text = a.is_none() || !py::isinstance<py::str>(a) ? std::string() : a.cast<std::string>();
             lcd_ui_obj_t* o = nullptr;
             if (kind == "container") o = lcd_ui_container_create(p);
             if (kind == "label") o = lcd_ui_label_create(p, text.c_str());
             if (kind == "button") o = lcd_ui_button_create(p, text.c_str());
             if (kind == "switch") o = lcd_ui_switch_create(p);
             if (kind == "checkbox") o = lcd_ui_checkbox_create(p, text.c_str());
             if (kind == "slider") o = lcd_ui_slider_create(p, a.cast<int32_t>(), b.cast<int32_t>());
             if (kind == "arc") o = lcd_ui_arc_create(p, a.cast<int32_t>(), b.cast<int32_t>());
             if (kind == "bar") o = lcd_ui_bar_create(p, a.cast<int32_t>(), b.cast<int32_t>());
             // Starts without a picture; set_file gives it one later.
             if (kind == "image") o = lcd_ui_image_create(p, nullptr);
             if (kind == "tabs") o = lcd_ui_tabs_create(p);
             if (kind == "tab") o = lcd_ui_tabs_add(p, text.c_str());
             if (kind == "keypad") o = lcd_ui_keypad_create(p, a.cast<int32_t>());
             // Both an unknown kind and a refusal by the library leave the pointer null and end
             // here.
             if (!o) throw py::value_error("cannot make a " + kind + " there");
             return lcd_ui_obj_id(o);
           })
      .def("create_list",
           [](Ui& u, uint32_t parent, int32_t count, int16_t row_height, py::object rows) {
             // The callable and its record are handed to the Ui before the parent is looked up, so
             // a deleted parent raises without leaking either.
             auto* source = new RowSource{&u, u.keep(std::move(rows))};
             u.keep(py::capsule(source, [](void* p) { delete static_cast<RowSource*>(p); }));
             lcd_ui_obj_t* o = lcd_ui_list_create(u.obj(parent), count, row_height, row_text, source);
             if (!o) throw std::bad_alloc();
             return lcd_ui_obj_id(o);
           })
      .def("msgbox",
           [](Ui& u, const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
             std::vector<const char*> labels;
             for (const std::string& b : buttons) labels.push_back(b.c_str());
             // The library gets no count, so a null pointer ends the array: two buttons make three
             // entries. The other pointers refer to the strings in "buttons" and are good only
             // during this call.
             labels.push_back(nullptr);
             return lcd_ui_obj_id(lcd_ui_msgbox_create(u.ui, title.c_str(), text.c_str(), labels.data()));
           })
      .def("toast", [](Ui& u, const std::string& text, uint32_t ms) { return lcd_ui_obj_id(lcd_ui_toast_show(u.ui, text.c_str(), ms)); })
      .def("on",
           [](Ui& u, uint32_t id, int kind, py::object f) {
             // Owned as in create_list: the callable and the record both stay with the Ui, not
             // with the object the event is for.
             auto* h = new Handler{&u, u.keep(std::move(f))};
             u.keep(py::capsule(h, [](void* p) { delete static_cast<Handler*>(p); }));
             lcd_ui_obj_add_event(u.obj(id), static_cast<lcd_ui_event_kind_t>(kind), on_event, h);
           })
      .def("kind", [](Ui& u, uint32_t id) { return static_cast<int>(lcd_ui_obj_kind(u.obj(id))); })
      .def("parent",
           [](Ui& u, uint32_t id) -> py::object {
             lcd_ui_obj_t* p = lcd_ui_obj_parent(u.obj(id));
             // An object without a parent gives None rather than an id.
             return p ? py::object(py::int_(lcd_ui_obj_id(p))) : py::object(py::none());
           })
      .def("children",
           [](Ui& u, uint32_t id) {
             lcd_ui_obj_t* o = u.obj(id);
             std::vector<uint32_t> out;
             // The list is a snapshot of ids, so Python can delete children while walking it.
             for (size_t i = 0; i < lcd_ui_obj_child_count(o); ++i) out.push_back(lcd_ui_obj_id(lcd_ui_obj_child(o, i)));
             return out;
           })
      .def("delete", [](Ui& u, uint32_t id) { lcd_ui_obj_delete(u.obj(id)); })
      .def("set_pos", [](Ui& u, uint32_t id, int16_t x, int16_t y) { lcd_ui_obj_set_pos(u.obj(id), x, y); })
      .def("pos",
           [](Ui& u, uint32_t id) {
             int16_t x = 0, y = 0;
             lcd_ui_obj_get_pos(u.obj(id), &x, &y);
             return py::make_tuple(x, y);
           })
      .def("set_size", [](Ui& u, uint32_t id, int16_t w, int16_t h) { lcd_ui_obj_set_size(u.obj(id), w, h); })
      .def("area",
           [](Ui& u, uint32_t id) {
             int16_t x = 0, y = 0, w = 0, h = 0;
             lcd_ui_obj_get_area(u.obj(id), &x, &y, &w, &h);
             return py::make_tuple(x, y, w, h);
           })
      .def("set_flag",
           [](Ui& u, uint32_t id, const std::string& flag, bool on) {
             lcd_ui_obj_t* o = u.obj(id);
             if (flag == "hidden") lcd_ui_obj_set_hidden(o, on);
             if (flag == "disabled") lcd_ui_obj_set_disabled(o, on);
             if (flag == "clickable") lcd_ui_obj_set_clickable(o, on);
             if (flag == "checked") lcd_ui_obj_set_checked(o, on);
             if (flag == "checkable") lcd_ui_button_set_checkable(o, on);
             if (flag == "wrap") lcd_ui_label_set_wrap(o, on);
           })
      .def("flag",
           [](Ui& u, uint32_t id, const std::string& flag) {
             lcd_ui_obj_t* o = u.obj(id);
             if (flag == "hidden") return lcd_ui_obj_hidden(o);
             if (flag == "disabled") return lcd_ui_obj_disabled(o);
             if (flag == "clickable") return lcd_ui_obj_clickable(o);
             if (flag == "checkable") return lcd_ui_button_checkable(o);
             if (flag == "wrap") return lcd_ui_label_wrap(o);
             // "checked" has no test of its own; it is what remains after the names above.
             return lcd_ui_obj_checked(o);
           })
      .def("set_layout",
           [](Ui& u, uint32_t id, int layout, int main, int cross, int16_t gap) {
             lcd_ui_obj_t* o = u.obj(id);
             lcd_ui_obj_set_layout(o, static_cast<lcd_ui_layout_t>(layout));
             lcd_ui_obj_set_flex_align(o, static_cast<lcd_ui_align_t>(main), static_cast<lcd_ui_align_t>(cross));
             lcd_ui_obj_set_gap(o, gap);
           })
      .def("set_padding", [](Ui& u, uint32_t id, int16_t p) { lcd_ui_obj_set_padding(u.obj(id), p); })
      .def("padding", [](Ui& u, uint32_t id) { return lcd_ui_obj_padding(u.obj(id)); })
      .def("set_grow", [](Ui& u, uint32_t id, uint8_t g) { lcd_ui_obj_set_grow(u.obj(id), g); })
      .def("grow", [](Ui& u, uint32_t id) { return lcd_ui_obj_grow(u.obj(id)); })
      .def("set_text", [](Ui& u, uint32_t id, const std::string& t) { lcd_ui_obj_set_text(u.obj(id), t.c_str()); })
      .def("text", [](Ui& u, uint32_t id) { return std::string(lcd_ui_obj_text(u.obj(id))); })
      .def("set_align", [](Ui& u, uint32_t id, uint32_t a) { lcd_ui_label_set_align(u.obj(id), a); })
      .def("align", [](Ui& u, uint32_t id) { return lcd_ui_label_align(u.obj(id)); })
      .def("set_font",
           [](Ui& u, uint32_t id, const py::object& font) {
             lcd_ui_obj_t* o = u.obj(id);
             // The font in use is read before font_for runs, so a name equal to the current font's
             // keeps that font.
             lcd_ui_obj_set_font(o, u.font_for(id, kObjectFont, font, lcd_ui_obj_font(o)));
           })
      .def("font", [](Ui& u, uint32_t id) { return font_seen(u, id, kObjectFont, lcd_ui_obj_font(u.obj(id))); })
      .def("style_font",
           [](Ui& u, uint32_t id, int state) {
             // Uses the state as the slot, the same key set_style stores the font under.
             return font_seen(u, id, state, lcd_ui_obj_style(u.obj(id), static_cast<lcd_ui_state_t>(state)).font);
           })
      .def("theme_font",
           [](Ui& u, const std::string& size) {
             const lcd_ui_theme_t* t = lcd_ui_theme(u.ui);
             // Any size other than "small" or "large" gives the theme's normal font.
             const uFONT* f = size == "small" ? t->font_small : size == "large" ? t->font_large : t->font;
             return std::string(f->name);
           })
      .def("set_value", [](Ui& u, uint32_t id, int32_t v, uint32_t ms) { lcd_ui_obj_set_value(u.obj(id), v, ms); })
      .def("value", [](Ui& u, uint32_t id) { return lcd_ui_obj_value(u.obj(id)); })
      .def("set_range", [](Ui& u, uint32_t id, int32_t lo, int32_t hi) { lcd_ui_obj_set_range(u.obj(id), lo, hi); })
      .def("range",
           [](Ui& u, uint32_t id) {
             int32_t lo = 0, hi = 0;
             lcd_ui_obj_get_range(u.obj(id), &lo, &hi);
             return py::make_tuple(lo, hi);
           })
      .def("set_file",
           [](Ui& u, uint32_t id, const std::string& path) {
             lcd_ui_obj_t* o = u.obj(id);
             // A button takes the file as its icon; every other kind goes to the image call, whose
             // false return is raised below.
             const bool ok = lcd_ui_obj_kind(o) == LCD_UI_KIND_BUTTON ? lcd_ui_button_set_icon(o, path.c_str())
                                                                       : lcd_ui_image_set_file(o, path.c_str());
             if (!ok) throw py::value_error("cannot read the picture " + path);
           })
      .def("style", [](Ui& u, uint32_t id, int state) { return style_dict(lcd_ui_obj_style(u.obj(id), static_cast<lcd_ui_state_t>(state))); })
      .def("set_style",
           [](Ui& u, uint32_t id, int state, py::object d) {
             // Looked up before anything changes, so a deleted object raises with the kept fonts
             // untouched.
             lcd_ui_obj_t* o = u.obj(id);
             const auto st = static_cast<lcd_ui_state_t>(state);
             if (d.is_none()) {
               // Called only to let go of the font object kept for this state; its null result is
               // not needed, as the style itself is cleared next.
               u.font_for(id, state, py::none(), nullptr);
               lcd_ui_obj_set_style(o, st, nullptr);
               return;
             }
             const auto fields = d.cast<py::dict>();
             // Done before font_for, so a missing or out-of-range field raises while the old style
             // and its kept font are still in place.
             lcd_ui_style_t s = style_of(fields);
             // Passing the current font makes read, change, write work: a dict from "style" with
             // only its bg altered names the same font, and font_for returns the one already in
             // use.
             s.font = u.font_for(id, state, fields["font"], lcd_ui_obj_style(o, st).font);
             lcd_ui_obj_set_style(o, st, &s);
           })
      .def("invalidate", [](Ui& u, uint32_t id) { lcd_ui_obj_invalidate(u.obj(id)); })
      .def("list_set_count", [](Ui& u, uint32_t id, int32_t n) { lcd_ui_list_set_count(u.obj(id), n); })
      .def("list_count", [](Ui& u, uint32_t id) { return lcd_ui_list_count(u.obj(id)); })
      .def("list_scroll_to", [](Ui& u, uint32_t id, int32_t off) { lcd_ui_list_scroll_to(u.obj(id), off); })
      .def("list_offset", [](Ui& u, uint32_t id) { return lcd_ui_list_offset(u.obj(id)); })
      .def("list_refresh_rows", [](Ui& u, uint32_t id) { lcd_ui_list_refresh_rows(u.obj(id)); })
      .def("tabs_set_page", [](Ui& u, uint32_t id, int32_t p, bool anim) { lcd_ui_tabs_set_page(u.obj(id), p, anim); })
      .def("tabs_page", [](Ui& u, uint32_t id) { return lcd_ui_tabs_page(u.obj(id)); });
  py::list names;
  // Appended in the order of the enum, so the name of kind k is at index k - LCD_UI_EVENT_ALL.
  for (int k = LCD_UI_EVENT_ALL; k <= LCD_UI_EVENT_SCROLL; ++k) names.append(lcd_ui_event_name(static_cast<lcd_ui_event_kind_t>(k)));
  m.attr("_ui_event_names") = names;
}

}  // namespace touchlcd
