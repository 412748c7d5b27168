// lcd-panel: a touch control panel for home automation: pages of widgets from a TOML file, states
// and commands over MQTT, Home Assistant discovery.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "idle.h"
#include "jd9853.h"
#include "library_lines.h"
#include "message_text.h"
#include "mqtt_link.h"
#include "options.h"
#include "panel.h"
#include "panel_config.h"
#include "program_run.h"
#include "touch_input.h"

namespace {

constexpr const char* kProgram = "lcd-panel";
constexpr uint32_t kPassMs = 5;

constexpr const char* kUsage =
    "Usage: lcd-panel --config FILE [--check] [--verbose]\n"
    "\n"
    "A touch control panel on the module: pages of widgets (labels, buttons, switches, checkboxes,\n"
    "sliders, arcs, bars) described in a TOML file, each optionally bound to MQTT: a state topic sets\n"
    "it, a touch publishes on its command topic. Swipe between pages; the backlight follows\n"
    "BASE/backlight/set and the idle rules; Home Assistant finds the panel by MQTT discovery.\n"
    "\n"
    "  --config FILE  the pages file (an example is installed beside the program's documentation)\n"
    "  --check        read the file, say what is wrong or that it is good, and end\n"
    "  --verbose      say each state taken, frame shown and command sent on standard output:\n"
    "                 \"state TOPIC PAYLOAD\", then \"shown SECONDS MS\" once the frame is handed to\n"
    "                 the display (SECONDS on the monotonic clock, MS since the module was set up),\n"
    "                 \"command TOPIC PAYLOAD\" as it is published\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 after SIGINT or SIGTERM (or a good --check), 1 when the board or the MQTT client\n"
    "cannot be set up, 2 for a usage error or an error in the file (FILE:LINE:COLUMN: what).\n";

void say(const std::string& line) { std::fprintf(stderr, "%s: %s\n", kProgram, host_io::one_line(line).c_str()); }

// The monotonic clock, which other processes on the host share, so that a state's way from its
// publisher to the panel can be timed from outside.
double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One pass of touch: a report with a point through the idle rules (a touch that wakes the panel is
// not a tap), mapped onto the canvas, to the UI; anything else (no report, the lift, a failed
// read) leaves the UI to its release timeout.
void poll_touch(lcd_ui_t* ui, lcd_idle_t* idle, panel::Panel* panel, uint32_t now) {
  touch_data_t mapped{};
  if (!touch_read_mapped(&Paint, &mapped)) {
    lcd_ui_report(ui, nullptr, now);
    return;
  }
  if (!lcd_idle_report(idle, now) || panel->backlight() == 0) {
    panel->wake_by_touch();
    return;
  }
  lcd_ui_report(ui, &mapped, now);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool check = false, verbose = false;
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, kUsage, argc, argv, {
      {"--config", 0, true, host_io::text_into(&path)},
      {"--check", 0, false, host_io::set_flag(&check)},
      {"--verbose", 0, false, host_io::set_flag(&verbose)},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) return host_io::usage_error(kProgram, "unexpected " + host_io::quoted(line.operands[0]));
  if (path.empty()) return host_io::usage_error(kProgram, "--config FILE is needed");

  std::string error;
  const auto config = panel::read_config(path, &error);
  if (!config) {
    say(error);
    return host_io::kExitUsage;
  }
  std::optional<panel::Credentials> credentials;
  if (!config->mqtt.credentials.empty()) {
    credentials = panel::read_credentials(config->mqtt.credentials, &error);
    if (!credentials) {
      say(error);
      return host_io::kExitUsage;
    }
  }
  if (check) {
    size_t widgets = 0;
    for (const panel::Page& p : config->pages) widgets += p.widgets.size();
    std::printf("%s: %zu pages, %zu objects, broker %s:%d\n", path.c_str(), config->pages.size(), widgets,
                config->mqtt.host.c_str(), config->mqtt.port);
    return 0;
  }

  host_io::say_library_lines_as(kProgram);
  const std::atomic<bool>& stop = host_io::stop_on_signals();
  char reason[256] = "";
  if (DEV_ModuleProbe(reason, sizeof reason) != DEV_PROBE_OK) {
    say(reason);
    return host_io::kExitFailure;
  }
  if (DEV_ModuleInit() != 0) return host_io::kExitFailure;
  jd9853_init();
  axs5106l_init();
  static uint16_t cells[JD9853_WIDTH * JD9853_HEIGHT];
  Paint_NewImage(cells, JD9853_WIDTH, JD9853_HEIGHT, config->rotation, 0, 16);

  panel::MqttLink link(config->mqtt, credentials);
  panel::Panel panel(*config, link);
  for (const std::string& topic : panel.topics()) link.subscribe(topic);
  link.on_connect([&panel] { panel.announce(); });
  if (!link.start(&error)) {
    say(error);
    DEV_ModuleExit();
    return host_io::kExitFailure;
  }
  lcd_idle_t idle;
  lcd_idle_init(&idle, &config->idle, DEV_Millis());
  std::vector<std::string> log;
  while (!stop.load()) {
    const uint32_t now = DEV_Millis();
    for (const panel::Message& m : link.take_messages()) {
      panel.apply(m, &log);
      if (verbose) std::printf("state %s %s\n", m.topic.c_str(), host_io::shown(m.payload).c_str());
    }
    for (const std::string& l : link.take_notices()) say(l);
    for (const std::string& l : panel.take_log()) log.push_back(l);
    for (const std::string& l : log) say(l);
    log.clear();
    poll_touch(panel.ui(), &idle, &panel, now);
    if (panel.take_backlight_change()) {
      if (panel.backlight() > 0) {
        // The idle rules start again from the level asked for.
        lcd_idle_config_t rules = config->idle;
        rules.on_level = panel.backlight();
        rules.dim_level = std::min(rules.dim_level, rules.on_level);
        lcd_idle_init(&idle, &rules, now);
      } else {
        DEV_SetBacklight(0);
      }
    }
    if (panel.backlight() > 0) lcd_idle_tick(&idle, now);
    if (lcd_ui_refresh(panel.ui(), now) > 0) {
      // The module's time before the hand-off, as the display's worker may send at once.
      const uint32_t handed_ms = DEV_Millis();
      jd9853_present(cells);
      if (verbose) std::printf("shown %.6f %u\n", monotonic_seconds(), static_cast<unsigned>(handed_ms));
    }
    for (const auto& [topic, payload] : panel.take_sent()) {
      if (verbose) std::printf("command %s %s\n", topic.c_str(), host_io::shown(payload).c_str());
    }
    if (verbose) std::fflush(stdout);
    DEV_Delay_ms(kPassMs);
  }
  link.stop();
  jd9853_present_wait();
  DEV_ModuleExit();
  return 0;
}
