#include "config.h"

#include "exit_policy.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace lcd_sim {
namespace {

constexpr const char* kDefaultPng = "lcd-panel.png";

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool parse_count(std::string_view text, int* out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && *out > 0;
}

bool parse_bool(const std::string& text, bool* out) {
  if (text == "1" || text == "yes" || text == "on" || text == "true") {
    *out = true;
  } else if (text == "0" || text == "no" || text == "off" || text == "false") {
    *out = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parse_faults(const std::string& text, Faults* faults, std::string* error) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const std::string_view arg = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
    bool ok = true;
    if (name == "setup" && arg.empty()) {
      faults->setup_fails = true;
    } else if (name == "i2c-nack" && arg.empty()) {
      faults->i2c_nack_all = true;
    } else if (name == "i2c-nack") {
      ok = parse_count(arg, &faults->i2c_nack_at);
    } else if (name == "i2c-short") {
      ok = parse_count(arg, &faults->i2c_short_at);
    } else if (name == "irq-storm") {
      ok = parse_count(arg, &faults->irq_storm);
    } else if (name == "lost-release" && arg.empty()) {
      faults->lost_release = true;
    } else if (name == "no-gpio" && arg.empty()) {
      faults->no_gpio = true;
    } else if (name == "gpiomem" && arg.empty()) {
      faults->gpiomem_only = true;
    } else if (name == "no-spi" && arg.empty()) {
      faults->no_spi = true;
    } else if (name == "no-i2c" && arg.empty()) {
      faults->no_i2c = true;
    } else if (!item.empty()) {
      ok = false;
    }
    if (!ok) {
      if (error) *error = "unknown fault '" + std::string(item) + "'";
      return false;
    }
  }
  return true;
}

Config config_from_environment() {
  Config config;
  const std::string clock = env("LCD_SIM_CLOCK");
  if (clock == "virtual") {
    config.virtual_clock = true;
  } else if (!clock.empty() && clock != "real") {
    exit_bad_setting("LCD_SIM_CLOCK", "expected real or virtual, got '" + clock + "'");
  }

  config.script_path = env("LCD_SIM_SCRIPT");
  config.play_builtin_script = config.script_path.empty();
  const std::string window = env("LCD_SIM_WINDOW");
  if (!window.empty() && !parse_bool(window, &config.window)) {
    exit_bad_setting("LCD_SIM_WINDOW", "expected 1 or 0, got '" + window + "'");
  }
  const std::string scale = env("LCD_SIM_SCALE");
  if (!scale.empty() && (!parse_count(scale, &config.window_scale) || config.window_scale > kMaxWindowScale)) {
    exit_bad_setting("LCD_SIM_SCALE", "expected 1 to " + std::to_string(kMaxWindowScale) + ", got '" + scale + "'");
  }
  // The built-in script is a demonstration: it ends the run when it is done unless told otherwise,
  // or when a window is asked for, to go on touching by hand.
  config.exit_when_done = config.play_builtin_script && !config.window;
  const std::string exit_when_done = env("LCD_SIM_EXIT_WHEN_DONE");
  if (!exit_when_done.empty() && !parse_bool(exit_when_done, &config.exit_when_done)) {
    exit_bad_setting("LCD_SIM_EXIT_WHEN_DONE", "expected 1 or 0, got '" + exit_when_done + "'");
  }

  const char* png = std::getenv("LCD_SIM_PNG");
  config.png_path = png ? png : kDefaultPng;
  config.debug_png_path = env("LCD_SIM_DEBUG_PNG");
  config.frames_dir = env("LCD_SIM_FRAMES");
  config.trace_path = env("LCD_SIM_TRACE");

  std::string error;
  if (!parse_faults(env("LCD_SIM_FAULT"), &config.faults, &error)) exit_bad_setting("LCD_SIM_FAULT", error);

  const std::string bufsiz = env("LCD_SIM_SPIDEV_BUFSIZ");
  if (!bufsiz.empty() && !parse_count(bufsiz, &config.spidev_bufsiz)) {
    exit_bad_setting("LCD_SIM_SPIDEV_BUFSIZ", "expected a positive number of bytes, got '" + bufsiz + "'");
  }

  const std::string timing = env("LCD_SIM_TIMING");
  if (!timing.empty()) {
    const size_t colon = timing.find(':');
    const std::string model = timing.substr(0, colon);
    if (model == "pi4" || model == "1") {
      config.timing = PiModel::Pi4;
    } else if (model == "pi3") {
      config.timing = PiModel::Pi3;
    } else {
      exit_bad_setting("LCD_SIM_TIMING", "expected pi4 or pi3 (optionally :file), got '" + timing + "'");
    }
    if (colon != std::string::npos) config.timing_path = timing.substr(colon + 1);
  }
  return config;
}

}  // namespace lcd_sim
