// The panel: pages of lcd_ui widgets made from the pages file, states from MQTT shown on them,
// touches turned into commands, page changes, the backlight and Home Assistant discovery.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lcd_ui.h"
#include "mqtt_link.h"
#include "panel_config.h"

namespace panel {

// What a payload means for a widget: a value, a checked state, a text, or nothing it can show.
struct Reading {
  bool known = false;
  double number = 0;
  bool checked = false;
  std::string text;
  std::string why;  // when not known: what was wrong, for the log
};

// Reads `payload` for widget `w`: a field of JSON by its path, then a number, an on/off payload or
// a text through the widget's format.
Reading read_payload(const Widget& w, const std::string& payload);

class Panel {
 public:
  Panel(const Config& config, MqttLink& link);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  lcd_ui_t* ui() { return ui_; }
  // The MQTT topics to subscribe to.
  std::vector<std::string> topics() const;
  // Retained announcements for each connect: Home Assistant discovery, the backlight and the page.
  void announce();
  // Applies one message from the broker; lines for the log in *log.
  void apply(const Message& message, std::vector<std::string>* log);
  // Backlight as topics and touch set it: level 0 is off.
  uint16_t backlight() const { return backlight_; }
  bool take_backlight_change();
  void wake_by_touch();
  // Lines for the log from touches (commands kept or dropped while offline).
  std::vector<std::string> take_log();
  // The commands published at once since the last call, as (topic, payload).
  std::vector<std::pair<std::string, std::string>> take_sent();

 private:
  friend struct PanelEvents;
  void on_event(const lcd_ui_event_t* e);
  void command(const std::string& topic, const std::string& payload, bool retain);
  void set_page(int32_t page, bool animate);
  void set_backlight(uint16_t level);
  void publish_backlight();
  void show_unknown(size_t index);

  Config config_;
  MqttLink& link_;
  lcd_ui_t* ui_ = nullptr;
  lcd_ui_obj_t* tabs_ = nullptr;
  std::vector<lcd_ui_obj_t*> objects_;       // one per widget, in the file's order
  std::vector<const Widget*> widgets_;
  std::map<std::string, std::vector<size_t>> by_topic_;
  std::set<std::string> complained_;         // topics whose bad payload was told, until a good one
  std::map<size_t, uint32_t> last_drag_ms_;  // sliders and arcs: the last publish while dragging
  std::map<size_t, int32_t> last_sent_;
  uint16_t backlight_;
  uint16_t level_on_;
  bool backlight_changed_ = false;
  std::vector<std::string> pending_log_;
  std::vector<std::pair<std::string, std::string>> sent_;
};

}  // namespace panel
