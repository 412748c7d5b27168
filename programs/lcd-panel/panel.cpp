/*
 * Turns the configured pages into lcd_ui widgets and carries values between them and MQTT. The
 * constructor gives every widget an index shared by objects_, widgets_ and by_topic_, and stores
 * it in the widget's user data. Incoming messages go through apply(), which finds widgets by topic
 * and has read_payload() interpret the payload for each. Touches arrive in on_event() and leave
 * through command() or publish_now(). Log lines, sent commands and backlight changes pile up until
 * the take_ methods collect them.
 */
#include "panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "DEV_Config.h"
#include "message_text.h"
#include "strict_number.h"

namespace panel {
namespace {

using json = nlohmann::json;

constexpr const char* kUnknown = "?";
// Whole doubles below this are exact and fit in an int64_t, as number_text() needs. It also bounds
// the numbers read_payload() accepts from text.
constexpr double kLargest = 1e15;
constexpr int kHaBrightnessMax = 255;

// The field of `doc` a path such as "sensors.0.value" names, or nullptr.
const json* field(const json& doc, const std::string& path) {
  const json* at = &doc;
  size_t from = 0;
  // At the last part dot equals the path's length, so from ends one past it and the loop stops.
  // For "sensors.0.value" (15 characters) from runs 0, 8, 10, 16.
  while (from <= path.size()) {
    const size_t dot = std::min(path.find('.', from), path.size());
    const std::string part = path.substr(from, dot - from);
    if (at->is_object()) {
      const auto it = at->find(part);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      uint64_t index = 0;
      // The upper bound is the last index. An empty array has none, and the bound of 0 given for
      // it would let index 0 through, hence the extra test.
      if (!host_io::parse_unsigned(part, at->empty() ? 0 : at->size() - 1, &index) || at->empty()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    from = dot + 1;
  }
  return at;
}

bool is_toggle(Kind k) { return k == Kind::Switch || k == Kind::Checkbox; }
bool is_range(Kind k) { return k == Kind::Slider || k == Kind::Arc || k == Kind::Bar; }

// Prints whole numbers without a fraction: 21.0 gives "21", 21.5 gives "21.5". Infinity equals its
// own floor, so the size test is what keeps it out of the integer cast.
std::string number_text(double v) {
  if (v == std::floor(v) && std::fabs(v) < kLargest) return std::to_string(static_cast<int64_t>(v));
  return fmt::format("{}", v);
}

}  // namespace

// Works in two steps: find the value (the whole payload, or one JSON field), then fit it to the
// widget's kind. Every early return leaves known false and sets why, which apply() puts after the
// words "the payload"; known becomes true only at the end.
Reading read_payload(const Widget& w, const std::string& payload) {
  Reading r;
  std::string text = payload;
  bool is_number = false, is_bool = false, flag = false;
  double number = 0;
  if (!w.state_path.empty()) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const json doc = json::parse(payload, nullptr, false);
    if (doc.is_discarded()) {
      r.why = "is not JSON";
      return r;
    }
    const json* f = field(doc, w.state_path);
    if (f == nullptr) {
      r.why = "has no field " + host_io::quoted(w.state_path);
      return r;
    }
    if (f->is_number()) {
      is_number = true;
      number = f->get<double>();
    } else if (f->is_boolean()) {
      is_bool = true;
      flag = f->get<bool>();
    } else if (f->is_string()) {
      // The text goes on to the number parser below, so {"v": "21.5"} can move a slider just as
      // {"v": 21.5} does.
      text = f->get<std::string>();
    } else {
      r.why = "has field " + host_io::quoted(w.state_path) + " that is neither a number, a string nor true or false";
      return r;
    }
  }
  if (!is_number && !is_bool) is_number = host_io::parse_decimal(text, -kLargest, kLargest, &number);
  if (is_toggle(w.kind)) {
    // A JSON true or false decides directly, whatever payload_on and payload_off say.
    if (is_bool) {
      r.checked = flag;
    } else if (text == w.payload_on || text == w.payload_off) {
      r.checked = text == w.payload_on;
    } else {
      r.why = "is neither " + host_io::quoted(w.payload_on) + " nor " + host_io::quoted(w.payload_off);
      return r;
    }
  } else if (is_range(w.kind)) {
    // apply() rounds this with lround(), which has no defined result for infinity or NaN. A JSON
    // boolean is refused here too.
    if (!is_number || !std::isfinite(number)) {
      r.why = "is not a number";
      return r;
    }
    r.number = number;
  } else if (!w.format.empty()) {
    // The format comes from the pages file, so it is checked only at run time. "{:.1f} C" turns
    // 21.46 into "21.5 C", but throws for the text "open", which then becomes the reason.
    try {
      r.text = is_number ? fmt::format(fmt::runtime(w.format), number)
                         : fmt::format(fmt::runtime(w.format), is_bool ? (flag ? "true" : "false") : text);
    } catch (const fmt::format_error& e) {
      r.why = "does not fit the format " + host_io::quoted(w.format) + ": " + e.what();
      return r;
    }
  } else {
    // A plain payload is shown as it came, so "21.50" keeps its zero; only a number from a JSON
    // field is printed anew.
    r.text = is_number && !w.state_path.empty() ? number_text(number) : (is_bool ? (flag ? "true" : "false") : text);
  }
  r.known = true;
  return r;
}

// Passes the C event callback on to the panel, which was registered as the user pointer.
struct PanelEvents {
  static void on(const lcd_ui_event_t* e, void* self) { static_cast<Panel*>(self)->on_event(e); }
};

// Builds the widgets from config_, the panel's own copy, because widgets_ keeps pointers into its
// pages. Those vectors must not change afterwards.
Panel::Panel(const Config& config, MqttLink& link) : config_(config), link_(link) {
  level_on_ = config_.idle.on_level;
  backlight_ = level_on_;
  ui_ = lcd_ui_create(config_.dark ? lcd_ui_theme_dark() : lcd_ui_theme_light());
  lcd_ui_set_rotation(ui_, config_.rotation);
  lcd_ui_obj_t* screen = lcd_ui_screen(ui_);
  std::vector<lcd_ui_obj_t*> pages;
  // A single page without a title needs no tabs: its widgets sit on the screen itself and tabs_
  // stays null, which set_page() and announce() check. There has to be at least one page, as
  // read_pages() demands.
  if (config_.pages.size() > 1 || !config_.pages[0].title.empty()) {
    tabs_ = lcd_ui_tabs_create(screen);
    lcd_ui_obj_set_size(tabs_, LCD_UI_SIZE_FILL, LCD_UI_SIZE_FILL);
    lcd_ui_obj_add_event(tabs_, LCD_UI_EVENT_VALUE_CHANGED, PanelEvents::on, this);
    for (const Page& p : config_.pages) pages.push_back(lcd_ui_tabs_add(tabs_, p.title.c_str()));
  } else {
    pages.push_back(screen);
  }
  for (size_t p = 0; p < config_.pages.size(); ++p) {
    for (const Widget& w : config_.pages[p].widgets) {
      lcd_ui_obj_t* o = nullptr;
      switch (w.kind) {
        case Kind::Label: o = lcd_ui_label_create(pages[p], w.text.c_str()); break;
        case Kind::Button: o = lcd_ui_button_create(pages[p], w.text.c_str()); break;
        case Kind::Switch: o = lcd_ui_switch_create(pages[p]); break;
        case Kind::Checkbox: o = lcd_ui_checkbox_create(pages[p], w.text.c_str()); break;
        case Kind::Slider: o = lcd_ui_slider_create(pages[p], w.min, w.max); break;
        case Kind::Arc:
          o = lcd_ui_arc_create(pages[p], w.min, w.max);
          // An arc with no command topic is only a display, so it is not made clickable here.
          if (!w.command_topic.empty()) lcd_ui_obj_set_clickable(o, true);
          break;
        case Kind::Bar: o = lcd_ui_bar_create(pages[p], w.min, w.max); break;
      }
      lcd_ui_obj_set_pos(o, w.x, w.y);
      // A size of 0 means not given. With width 100 and height 0, the height the widget was
      // created with is read back and kept.
      if (w.width > 0 || w.height > 0) {
        int16_t x = 0, y = 0, width = 0, height = 0;
        lcd_ui_obj_get_area(o, &x, &y, &width, &height);
        lcd_ui_obj_set_size(o, w.width > 0 ? w.width : width, w.height > 0 ? w.height : height);
      }
      // The size before the push is this widget's own index. objects_ and widgets_ have to grow
      // together for on_event() to find the right one.
      lcd_ui_obj_set_user_data(o, reinterpret_cast<void*>(objects_.size()));
      lcd_ui_obj_add_event(o, LCD_UI_EVENT_ALL, PanelEvents::on, this);
      if (!w.state_topic.empty()) by_topic_[w.state_topic].push_back(objects_.size());
      objects_.push_back(o);
      widgets_.push_back(&w);
    }
  }
  // Until its first state, a bound widget shows that its value is unknown.
  for (size_t i = 0; i < widgets_.size(); ++i) {
    if (!widgets_[i]->state_topic.empty()) show_unknown(i);
  }
}

Panel::~Panel() { lcd_ui_destroy(ui_); }

std::vector<std::string> Panel::topics() const {
  std::vector<std::string> out;
  // Widgets sharing a topic share one map entry, so the topic is listed once.
  for (const auto& [topic, _] : by_topic_) out.push_back(topic);
  out.push_back(config_.mqtt.base_topic + "/page/set");
  out.push_back(config_.mqtt.base_topic + "/backlight/set");
  return out;
}

void Panel::show_unknown(size_t i) {
  lcd_ui_obj_t* o = objects_[i];
  const Widget& w = *widgets_[i];
  // Toggles and ranges have no text to replace and keep their last position. Being disabled is
  // what marks them as unknown, until apply() enables them again.
  if (w.kind == Kind::Label || w.kind == Kind::Button) lcd_ui_obj_set_text(o, kUnknown);
  if (w.kind != Kind::Label) lcd_ui_obj_set_disabled(o, true);
}

// Handles the two control topics first, then the widgets bound to the topic. A topic that belongs
// to neither is ignored.
void Panel::apply(const Message& m, std::vector<std::string>* log) {
  const std::string& base = config_.mqtt.base_topic;
  if (m.topic == base + "/page/set") {
    int64_t page = 0;
    // A zero-based index is tried before the titles: with three pages, "2" selects the last one
    // even if another page is titled "2". Among equal titles the first wins.
    bool found = host_io::parse_whole(m.payload, 0, static_cast<int64_t>(config_.pages.size()) - 1, &page);
    for (size_t i = 0; !found && i < config_.pages.size(); ++i) {
      if (!config_.pages[i].title.empty() && config_.pages[i].title == m.payload) page = static_cast<int64_t>(i), found = true;
    }
    if (found) {
      set_page(static_cast<int32_t>(page), true);
    } else {
      log->push_back(m.topic + ": no page " + host_io::quoted(m.payload));
    }
    return;
  }
  if (m.topic == base + "/backlight/set") {
    // Home Assistant's JSON light ({"state": "ON", "brightness": 0-255}) or a plain ON / OFF.
    const json doc = json::parse(m.payload, nullptr, false);
    std::string state = m.payload;
    // ON without a brightness goes back to the last level used for on.
    uint16_t level = level_on_;
    if (!doc.is_discarded() && doc.is_object()) {
      // Any type may come: a state that is not a string is no state (value() would throw).
      const auto given = doc.find("state");
      // An empty state matches neither ON nor OFF below, so it ends in the log line.
      state = given != doc.end() && given->is_string() ? given->get<std::string>() : std::string();
      if (doc.contains("brightness") && doc["brightness"].is_number_integer()) {
        const int64_t b = std::clamp<int64_t>(doc["brightness"].get<int64_t>(), 0, kHaBrightnessMax);
        // Scales 0-255 to the backlight's range, adding half the divisor to round to nearest: 255
        // gives exactly LCD_IDLE_BACKLIGHT_MAX and 0 gives 0. level_on_ is kept, so a brightness
        // sent along with OFF applies at the next ON.
        level_on_ = static_cast<uint16_t>((b * LCD_IDLE_BACKLIGHT_MAX + kHaBrightnessMax / 2) / kHaBrightnessMax);
        level = level_on_;
      }
    }
    if (state == "ON") {
      set_backlight(level);
    } else if (state == "OFF") {
      set_backlight(0);
    } else {
      log->push_back(m.topic + ": want ON, OFF or {\"state\": ..., \"brightness\": ...}, not " + host_io::quoted(m.payload));
    }
    return;
  }
  const auto it = by_topic_.find(m.topic);
  if (it == by_topic_.end()) return;
  // Each widget reads the payload for itself, since widgets on one topic can differ in path, kind
  // and format.
  for (const size_t i : it->second) {
    const Widget& w = *widgets_[i];
    lcd_ui_obj_t* o = objects_[i];
    const Reading r = m.too_long ? Reading{false, 0, false, "", "is longer than 64 KiB"} : read_payload(w, m.payload);
    if (!r.known) {
      // Told once per topic until a payload fits again; the widget shows that its value is unknown.
      if (complained_.insert(m.topic).second) {
        log->push_back(m.topic + ": the payload " + (m.too_long ? "" : host_io::quoted(m.payload) + " ") + r.why +
                       "; " + w.id + " shows its value as unknown");
      }
      show_unknown(i);
      continue;
    }
    complained_.erase(m.topic);
    lcd_ui_obj_set_disabled(o, false);
    if (is_toggle(w.kind)) {
      lcd_ui_obj_set_checked(o, r.checked);
    } else if (is_range(w.kind)) {
      // Clamping comes first so that the rounded value fits an int32_t. With a range of 0 to 100,
      // 120 becomes 100 and 21.5 becomes 22.
      const auto v = static_cast<int32_t>(std::lround(std::clamp(r.number, double(w.min), double(w.max))));
      lcd_ui_obj_set_value(o, v, 0);
      // The broker's value counts as already sent, so a touch that ends on it publishes nothing.
      last_sent_[i] = v;
    } else {
      lcd_ui_obj_set_text(o, r.text.c_str());
    }
  }
}

// Publishes a command and tells the user on screen when it could not go out at once. Only commands
// sent immediately enter sent_; the other outcomes leave a line for take_log().
void Panel::command(const std::string& topic, const std::string& payload, bool retain) {
  switch (link_.publish(topic, payload, retain)) {
    case Sent::Now:
      sent_.emplace_back(topic, payload);
      break;
    case Sent::Queued:
      lcd_ui_toast_show(ui_, "Offline: sent when back", 1500);
      pending_log_.push_back("offline: " + topic + " " + host_io::quoted(payload) + " kept until the broker is back");
      break;
    case Sent::QueuedDroppedOldest:
      lcd_ui_toast_show(ui_, "Offline: oldest command dropped", 1500);
      pending_log_.push_back("offline: the queue of " + std::to_string(config_.mqtt.offline_queue) +
                             " commands is full; dropped the oldest for " + topic + " " + host_io::quoted(payload));
      break;
    case Sent::NotSent:
      lcd_ui_toast_show(ui_, "Offline: not sent", 1500);
      pending_log_.push_back("offline: " + topic + " " + host_io::quoted(payload) + " not sent (no offline queue)");
      break;
  }
}

void Panel::on_event(const lcd_ui_event_t* e) {
  if (e->target == tabs_) {
    // A page change on the tabs is published as a retained state and is not queued while offline.
    if (e->kind == LCD_UI_EVENT_VALUE_CHANGED) link_.publish_now(config_.mqtt.base_topic + "/page/state", std::to_string(e->value), true);
    return;
  }
  const auto i = reinterpret_cast<size_t>(lcd_ui_obj_user_data(e->target));
  // User data that was never set reads as index 0, so the object itself is compared as well.
  if (i >= widgets_.size() || objects_[i] != e->target) return;
  const Widget& w = *widgets_[i];
  if (w.kind == Kind::Button && e->kind == LCD_UI_EVENT_CLICKED) {
    if (!w.command_topic.empty()) command(w.command_topic, w.payload, w.retain);
    // With discovery on, a button works as a Home Assistant trigger even without a command topic.
    // A press while offline is not kept, as it would fire late.
    if (config_.discovery.enabled) link_.publish_now(config_.mqtt.base_topic + "/trigger/" + w.id, "short_press", false);
    return;
  }
  if (w.command_topic.empty()) return;
  if (is_toggle(w.kind) && e->kind == LCD_UI_EVENT_VALUE_CHANGED) {
    command(w.command_topic, e->value ? w.payload_on : w.payload_off, w.retain);
    return;
  }
  if (w.kind != Kind::Slider && w.kind != Kind::Arc) return;
  // While dragging at most every while_dragging_ms, and the final value on release.
  const bool due = e->kind == LCD_UI_EVENT_VALUE_CHANGED && w.while_dragging_ms > 0 &&
                   (last_drag_ms_.count(i) == 0 || e->time_ms - last_drag_ms_[i] >= w.while_dragging_ms);
  const int32_t value = lcd_ui_obj_value(objects_[i]);
  // A release whose value the last drag step already sent is skipped.
  if ((due || e->kind == LCD_UI_EVENT_RELEASED) && (last_sent_.count(i) == 0 || last_sent_[i] != value)) {
    command(w.command_topic, std::to_string(value), w.retain);
    last_sent_[i] = value;
    last_drag_ms_[i] = e->time_ms;
  }
}

void Panel::set_page(int32_t page, bool animate) {
  if (tabs_ == nullptr) return;
  lcd_ui_tabs_set_page(tabs_, page, animate);
  link_.publish_now(config_.mqtt.base_topic + "/page/state", std::to_string(page), true);
}

// Leaves level_on_ alone, so switching off with level 0 does not lose the level to come back to.
// The flag is raised even for an unchanged level.
void Panel::set_backlight(uint16_t level) {
  backlight_ = level;
  backlight_changed_ = true;
  publish_backlight();
}

void Panel::wake_by_touch() {
  // A touch on a lit screen changes nothing, so a dimmer level set by topic stays.
  if (backlight_ == 0) set_backlight(level_on_);
}

std::vector<std::string> Panel::take_log() {
  std::vector<std::string> out;
  out.swap(pending_log_);
  return out;
}

std::vector<std::pair<std::string, std::string>> Panel::take_sent() {
  std::vector<std::pair<std::string, std::string>> out;
  out.swap(sent_);
  return out;
}

bool Panel::take_backlight_change() {
  // Reading clears the flag, so one change is reported to one caller.
  const bool changed = backlight_changed_;
  backlight_changed_ = false;
  return changed;
}

void Panel::publish_backlight() {
  const json state = {{"state", backlight_ > 0 ? "ON" : "OFF"},
                      {"brightness", (level_on_ * kHaBrightnessMax + LCD_IDLE_BACKLIGHT_MAX / 2) / LCD_IDLE_BACKLIGHT_MAX}};
  link_.publish_now(config_.mqtt.base_topic + "/backlight/state", state.dump(), true);
}

// Uses publish_now() throughout, as the link does not count as connected yet while its connect
// callback runs. States go out even with discovery off.
void Panel::announce() {
  const std::string& base = config_.mqtt.base_topic;
  publish_backlight();
  if (tabs_ != nullptr) link_.publish_now(base + "/page/state", std::to_string(lcd_ui_tabs_page(tabs_)), true);
  if (!config_.discovery.enabled) return;
  const Discovery& d = config_.discovery;
  // The same device block goes into every discovery message, which lets Home Assistant group the
  // light and the buttons under one device.
  const json device = {{"identifiers", json::array({d.node_id})},
                       {"name", d.name},
                       {"model", "JD9853 172x320 touch LCD (AXS5106L)"},
                       {"manufacturer", "touchlcd"}};
  const json light = {{"name", "Backlight"},
                      {"unique_id", d.node_id + "_backlight"},
                      {"schema", "json"},
                      {"command_topic", base + "/backlight/set"},
                      {"state_topic", base + "/backlight/state"},
                      {"brightness", true},
                      {"brightness_scale", kHaBrightnessMax},
                      {"availability_topic", base + "/availability"},
                      {"payload_available", "online"},
                      {"payload_not_available", "offline"},
                      {"device", device}};
  link_.publish_now(d.prefix + "/light/" + d.node_id + "/backlight/config", light.dump(), true);
  for (const Widget* w : widgets_) {
    if (w->kind != Kind::Button) continue;
    const json trigger = {{"automation_type", "trigger"},
                          {"topic", base + "/trigger/" + w->id},
                          {"type", "button_short_press"},
                          {"subtype", w->id},
                          {"payload", "short_press"},
                          {"device", device}};
    link_.publish_now(d.prefix + "/device_automation/" + d.node_id + "/" + w->id + "/config", trigger.dump(), true);
  }
}

}  // namespace panel
