// The simulated hardware's settings, read from LCD_SIM_* environment variables (sim/README.md).
#pragma once

#include "lcd_sim_types.h"

#include <optional>
#include <string>

namespace lcd_sim {

enum class PiModel { Pi4, Pi3 };

// Highest LCD_SIM_SCALE taken.
constexpr int kMaxWindowScale = 8;

struct Config {
  bool virtual_clock = false;
  std::string script_path;  // empty: the built-in script for a demonstration, no touch otherwise
  bool play_builtin_script = true;
  std::string png_path;
  bool png_path_default = false;  // LCD_SIM_PNG not given: the picture only once the panel has lit up
  std::string debug_png_path;
  std::string frames_dir;
  std::string trace_path;
  bool exit_when_done = false;
  bool exit_when_done_set = false;  // LCD_SIM_EXIT_WHEN_DONE given, not the default
  Faults faults;
  std::optional<PiModel> timing;
  std::string timing_path;  // empty: standard error
  bool keep_events = false;
  int spidev_bufsiz = 4096;  // LCD_SIM_SPIDEV_BUFSIZ: spidev's bufsiz parameter, the largest transfer
  bool window = false;   // LCD_SIM_WINDOW: the live window (sim/window)
  int window_scale = 3;  // LCD_SIM_SCALE: screen pixels per panel pixel, each way
};

// A program that is a demonstration (the touch-paint demo links lcd_sim_demonstration, which marks it
// as it starts) plays the built-in script when no script is given and ends when it is done; every
// other program gets no touch and runs until it ends or is stopped.
void mark_demonstration();
bool is_demonstration();

// Reads the environment; a malformed setting ends the process (exit_policy.h).
Config config_from_environment(bool demonstration = is_demonstration());

// Parses an LCD_SIM_FAULT list ("setup,i2c-nack=3,irq-storm=20,lost-release"); false on a bad item.
bool parse_faults(const std::string& text, Faults* faults, std::string* error);

}  // namespace lcd_sim
