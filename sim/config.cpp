/*
 * Builds the simulator's configuration from the LCD_SIM_ environment variables. Unknown names are
 * only warned about, while a bad value goes to exit_bad_setting() with a line saying what was
 * expected. config_from_environment() reads the settings in an order that matters, since some
 * defaults depend on settings read earlier. parse_faults() reports errors through its result
 * instead, so it can be used without ending the process.
 */
#include "config.h"

#include "exit_policy.h"

#include "message_text.h"
#include "strict_number.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// Declared outside the namespace so that it names the C library's variable.
extern char** environ;

namespace lcd_sim {
namespace {

using host_io::quoted;

constexpr const char* kDefaultPng = "lcd-panel.png";

// Every setting the simulator reads; anything else starting LCD_SIM_ is a typo worth a word.
constexpr std::string_view kSettings[] = {
    "LCD_SIM_CLOCK",     "LCD_SIM_SCRIPT", "LCD_SIM_EXIT_WHEN_DONE", "LCD_SIM_PNG",    "LCD_SIM_DEBUG_PNG",
    "LCD_SIM_FRAMES",    "LCD_SIM_TRACE",  "LCD_SIM_TIMING",         "LCD_SIM_FAULT",  "LCD_SIM_WINDOW",
    "LCD_SIM_SCALE",     "LCD_SIM_SPIDEV_BUFSIZ",
};

// Counts of fault settings: the N-th transfer, or edges per report. Far beyond any test's need,
// and an interrupt storm of more edges would take minutes per report.
constexpr int kMaxTransferNumber = 1'000'000'000;
constexpr int kMaxStormEdges = 1000;
// spidev's buffer in bytes: 4 MiB holds the controller's whole memory many times over.
constexpr int kMaxSpidevBufsiz = 1 << 22;

// Unset and set-but-empty look the same to callers; where the difference counts, std::getenv is
// called directly.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Counts the insertions, deletions and substitutions that turn a into b, keeping one row of the
// table. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the distance is 1.
size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old value is saved before it is overwritten, because the next column needs it as its
      // diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// One line for each LCD_SIM_ name in the environment that no setting has, with the nearest one.
void warn_unknown_settings() {
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (name.substr(0, 8) != "LCD_SIM_") continue;
    if (std::find(std::begin(kSettings), std::end(kSettings), name) != std::end(kSettings)) continue;
    // On a tie the setting listed first wins. LCD_SIM_SCAEL is two edits from LCD_SIM_SCALE, as a
    // swap counts as two substitutions.
    const auto nearest = std::min_element(std::begin(kSettings), std::end(kSettings), [&](auto a, auto b) {
      return edit_distance(name, a) < edit_distance(name, b);
    });
    // The name in the table is a string_view, so it is copied to get the terminated string that %s
    // needs; the temporaries last until fprintf returns.
    std::fprintf(stderr, "lcd-sim: %s is not a setting of the simulator and is ignored (did you mean %s?)\n",
                 host_io::shown(name).c_str(), std::string(*nearest).c_str());
  }
}

// A count from 1 to `max`, with the line that says so when it is not.
bool parse_count(std::string_view name, std::string_view text, int max, int* out, std::string* error) {
  // The same range goes to the parser and into the message, so the two cannot drift apart. error
  // may be null when the caller wants no text.
  if (host_io::parse_whole(text, 1, max, out)) return true;
  if (error) *error = std::string(name) + " takes a whole number from 1 to " + std::to_string(max) + ", got " + quoted(text);
  return false;
}

// Case matters, so "Yes" is refused. On failure *out is left alone, and a default put there before
// stays.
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

// Set before main by the demonstration's marker; constant-initialised, so no start-up order matters.
bool demonstration_marked = false;

}  // namespace

void mark_demonstration() { demonstration_marked = true; }
bool is_demonstration() { return demonstration_marked; }

// Takes a comma-separated list and sets fields on top of what *faults holds. Items before a bad
// one have already been applied when this returns false, and a repeated count keeps the last
// value: "i2c-nack=2,i2c-nack=5" gives 5. Empty text changes nothing and succeeds.
bool parse_faults(const std::string& text, Faults* faults, std::string* error) {
  std::string_view rest = text;
  if (text.empty()) return true;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (item.empty()) {
      if (error) *error = "an empty fault in " + quoted(text);
      return false;
    }
    // The end is told by the missing comma and not by an empty rest, so that "setup," comes round
    // once more and is refused for its empty item.
    const bool last = comma == std::string_view::npos;
    rest = last ? std::string_view{} : rest.substr(comma + 1);
    const size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const std::string_view arg = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
    // Tells "setup" from "setup=", which both have an empty arg.
    const bool bare = eq == std::string_view::npos;
    if (name == "setup" && bare) {
      faults->setup_fails = true;
    } else if (name == "i2c-nack" && bare) {
      // Without a value every transfer is refused; with one, the next branch takes the number of a
      // single transfer. This test must come first, or the bare form would go to parse_count()
      // with no text.
      faults->i2c_nack_all = true;
    } else if (name == "i2c-nack") {
      if (!parse_count(name, arg, kMaxTransferNumber, &faults->i2c_nack_at, error)) return false;
    } else if (name == "i2c-short") {
      if (!parse_count(name, arg, kMaxTransferNumber, &faults->i2c_short_at, error)) return false;
    } else if (name == "irq-storm") {
      if (!parse_count(name, arg, kMaxStormEdges, &faults->irq_storm, error)) return false;
    } else if (name == "lost-release" && bare) {
      faults->lost_release = true;
    } else if (name == "no-gpio" && bare) {
      faults->no_gpio = true;
    } else if (name == "gpiomem" && bare) {
      faults->gpiomem_only = true;
    } else if (name == "no-spi" && bare) {
      faults->no_spi = true;
    } else if (name == "no-i2c" && bare) {
      faults->no_i2c = true;
    } else {
      // Only names that take no value are listed. They get here when written with one, as in
      // "setup=1", and the message can then say so instead of calling the fault unknown.
      const bool known = name == "setup" || name == "lost-release" || name == "no-gpio" || name == "gpiomem" ||
                         name == "no-spi" || name == "no-i2c";
      if (error) {
        *error = known ? std::string(name) + " takes no value, got " + quoted(item)
                       : "unknown fault " + quoted(item) +
                             " (known: setup, i2c-nack, i2c-nack=N, i2c-short=N, irq-storm=N, lost-release, "
                             "no-gpio, gpiomem, no-spi, no-i2c)";
      }
      return false;
    }
    if (last) return true;
  }
}

Config config_from_environment(bool demonstration) {
  warn_unknown_settings();
  Config config;
  const std::string clock = env("LCD_SIM_CLOCK");
  if (clock == "virtual") {
    config.virtual_clock = true;
  } else if (!clock.empty() && clock != "real") {
    exit_bad_setting("LCD_SIM_CLOCK", "expected real or virtual, got " + quoted(clock));
  }

  config.script_path = env("LCD_SIM_SCRIPT");
  // A script named by the user takes the place of the built-in one, even in the demonstration.
  config.play_builtin_script = demonstration && config.script_path.empty();
  const std::string window = env("LCD_SIM_WINDOW");
  if (!window.empty() && !parse_bool(window, &config.window)) {
    exit_bad_setting("LCD_SIM_WINDOW", "expected 1 or 0, got " + quoted(window));
  }
  const std::string scale = env("LCD_SIM_SCALE");
  std::string why;
  if (!scale.empty() && !parse_count("the window scale", scale, kMaxWindowScale, &config.window_scale, &why)) {
    exit_bad_setting("LCD_SIM_SCALE", why);
  }
  // The built-in script is a demonstration: it ends the run when it is done unless told otherwise,
  // or when a window is asked for, to go on touching by hand.
  config.exit_when_done = config.play_builtin_script && !config.window;
  const std::string exit_when_done = env("LCD_SIM_EXIT_WHEN_DONE");
  // Keeps apart a value the user chose and the same value reached by default.
  config.exit_when_done_set = !exit_when_done.empty();
  if (!exit_when_done.empty() && !parse_bool(exit_when_done, &config.exit_when_done)) {
    exit_bad_setting("LCD_SIM_EXIT_WHEN_DONE", "expected 1 or 0, got " + quoted(exit_when_done));
  }

  // Read without env() because a variable set to nothing must differ from an unset one: only the
  // unset one gets the default file name.
  const char* png = std::getenv("LCD_SIM_PNG");
  config.png_path = png ? png : kDefaultPng;
  config.png_path_default = png == nullptr;
  config.debug_png_path = env("LCD_SIM_DEBUG_PNG");
  config.frames_dir = env("LCD_SIM_FRAMES");
  config.trace_path = env("LCD_SIM_TRACE");

  std::string error;
  if (!parse_faults(env("LCD_SIM_FAULT"), &config.faults, &error)) exit_bad_setting("LCD_SIM_FAULT", error);

  const std::string bufsiz = env("LCD_SIM_SPIDEV_BUFSIZ");
  if (!bufsiz.empty() && !parse_count("spidev's buffer", bufsiz, kMaxSpidevBufsiz, &config.spidev_bufsiz, &why)) {
    exit_bad_setting("LCD_SIM_SPIDEV_BUFSIZ", why);
  }

  const std::string timing = env("LCD_SIM_TIMING");
  if (!timing.empty()) {
    // The first colon splits model from file, so "pi4:run:1.txt" means pi4 and "run:1.txt".
    // Without a colon the whole text is the model and timing_path keeps its default.
    const size_t colon = timing.find(':');
    const std::string model = timing.substr(0, colon);
    if (model == "pi4") {
      config.timing = PiModel::Pi4;
    } else if (model == "pi3") {
      config.timing = PiModel::Pi3;
    } else {
      exit_bad_setting("LCD_SIM_TIMING", "expected pi4 or pi3 (optionally :FILE), got " + quoted(timing));
    }
    if (colon != std::string::npos) {
      config.timing_path = timing.substr(colon + 1);
      // "pi4:" is an error rather than the same as "pi4", since the colon announces a file.
      if (config.timing_path.empty()) exit_bad_setting("LCD_SIM_TIMING", "no file after ':' in " + quoted(timing));
    }
  }
  return config;
}

}  // namespace lcd_sim
