// lcd-panel's pages file: pages of widgets, each optionally bound to MQTT topics, and the broker,
// discovery and idle settings. Read from TOML with every key checked; an error is
// "FILE:LINE:COLUMN: what".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idle.h"

namespace panel {

enum class Kind { Label, Button, Switch, Checkbox, Slider, Arc, Bar };

struct Widget {
  std::string id;  // unique; names the object in logs and in Home Assistant
  Kind kind = Kind::Label;
  int16_t x = 0, y = 0, width = 0, height = 0;  // 0 width or height: the widget's own size
  std::string text;
  int32_t min = 0, max = 100;
  // MQTT: the state that sets the widget, and what a touch publishes.
  std::string state_topic;
  std::string state_path;  // a field of a JSON payload: "temperature", "sensors.0.value"; "" for plain
  std::string format;      // for labels and buttons: "{}" style, e.g. "{:.1f} °C"
  std::string command_topic;
  std::string payload = "PRESS";  // a button's
  std::string payload_on = "ON", payload_off = "OFF";
  uint32_t while_dragging_ms = 0;  // sliders and arcs: publish while dragging at most this often; 0: on release
  bool retain = false;
};

struct Page {
  std::string title;
  std::vector<Widget> widgets;
};

struct Mqtt {
  std::string host = "localhost";
  int port = 1883;
  int protocol = 4;  // 4: MQTT 3.1.1, 5: MQTT 5
  std::string client_id = "lcd-panel";
  int keepalive_s = 30;
  std::string credentials;  // a file of "username = ..." and "password = ..." lines
  std::string ca_file;      // TLS when set
  int qos = 1;
  std::string base_topic = "lcd-panel";  // availability, page, backlight and triggers live below it
  int offline_queue = 32;                // commands kept while offline; the oldest is dropped beyond
};

struct Discovery {
  bool enabled = false;
  std::string prefix = "homeassistant";
  std::string node_id = "lcd_panel";
  std::string name = "Touch panel";
};

struct Config {
  uint16_t rotation = 0;
  bool dark = true;
  Mqtt mqtt;
  Discovery discovery;
  lcd_idle_config_t idle{};
  std::vector<Page> pages;
};

// The configuration in `path`, or the one error line (without the program's name) in *error.
std::optional<Config> read_config(const std::string& path, std::string* error);

// The user name and password of a credentials file, refused when others may read it.
struct Credentials {
  std::string username, password;
};
std::optional<Credentials> read_credentials(const std::string& path, std::string* error);

const char* kind_name(Kind kind);

}  // namespace panel
