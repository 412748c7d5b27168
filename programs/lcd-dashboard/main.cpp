// lcd-dashboard: clock, system and network pages on the module's panel.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "config.h"
#include "dashboard.h"
#include "library_lines.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "strict_number.h"

namespace {

// Turns the command line and the configuration file into a Config and a RunOptions, hands both to
// dashboard::run and maps the outcome to an exit status. The order matters: options come first,
// since --config names the file; the file comes next; --page is looked up last, because first_page
// is an index into the page list that the file may have changed. Each of these steps can end the
// program with a message before run is called.
constexpr const char* kProgram = "lcd-dashboard";
using host_io::kExitFailure;
using host_io::kExitUsage;
// 31 days are 2,678,400 seconds, or 2,678,400,000 milliseconds, which still fits the uint32_t of
// run_for_ms; that type ends at about 49 days.
constexpr int kMaxRunSeconds = 31 * 24 * 3600;

constexpr const char* kUsage =
    "Usage: lcd-dashboard [--config FILE] [--root DIR] [--page NAME] [--run-for SECONDS] [--time YYYY-MM-DDTHH:MM:SS]\n"
    "\n"
    "Shows a status dashboard on the module's panel: the clock and date; CPU load per core, temperature,\n"
    "memory, disk and uptime with gauges and a history graph; network addresses and rates. Swipe left or\n"
    "right for the next or previous page; after a while without touch the backlight dims, then the panel\n"
    "goes dark, and a tap wakes it.\n"
    "\n"
    "  --config FILE      TOML configuration (default " LCD_DASHBOARD_CONFIG
    " when it exists;\n"
    "                     a commented example is installed as " LCD_DASHBOARD_EXAMPLE
    ")\n"
    "  --root DIR         read /proc and /sys below DIR instead of / (a saved or made-up system)\n"
    "  --page NAME        the page to start on, one of the configured pages (default: the first)\n"
    "  --run-for SECONDS  end after this long (default: run until SIGINT or SIGTERM)\n"
    "  --time T           the clock starts at local time T instead of the system's (for screenshots)\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 after --run-for or a signal, 1 when the board cannot be set up, 2 for a usage or\n"
    "configuration error (one line: file:line:column: what is wrong).\n";

int usage_error(const std::string& message) { return host_io::usage_error(kProgram, message); }

// A local time given as YYYY-MM-DDTHH:MM:SS: the moment, or what is wrong with it. A date that does
// not exist is refused rather than moved on to one that does (mktime would make 13-45 a day in 2027).
std::string parse_time(const std::string& text, std::time_t* out) {
  const std::string given = host_io::quoted(text);
  std::string form = host_io::takes("YYYY-MM-DDTHH:MM:SS", text);
  // The length is tested first, so every index here and every substr below stays inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return form;
  }
  struct Field {
    const char* name;
    size_t at, length;
    int min, max;
    int* value;
  };
  std::tm tm{};
  const Field fields[] = {{"year", 0, 4, 1970, 9999, &tm.tm_year}, {"month", 5, 2, 1, 12, &tm.tm_mon},
                          {"day", 8, 2, 1, 31, &tm.tm_mday},       {"hour", 11, 2, 0, 23, &tm.tm_hour},
                          {"minute", 14, 2, 0, 59, &tm.tm_min},    {"second", 17, 2, 0, 59, &tm.tm_sec}};
  for (const Field& f : fields) {
    const std::string digits = text.substr(f.at, f.length);
    // Only digits pass, so a month written as -5 gets the message about the form and not the one
    // about the range.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return form;
    if (!host_io::parse_whole(digits, f.min, f.max, f.value)) {
      std::string out = given;
      out += " has ";
      out += f.name;
      out += " " + digits + ", not " + std::to_string(f.min);
      out += " to " + std::to_string(f.max);
      return out;
    }
  }
  // mktime rewrites tm, so the typed values are kept for the comparisons below; asked holds the
  // month as 1 to 12, hence the - 1 there.
  const std::tm asked = tm;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // -1 lets mktime find out whether daylight saving applies; a fixed 0 would move a summer time by
  // an hour and fail the hour check.
  tm.tm_isdst = -1;
  *out = std::mktime(&tm);
  if (*out == static_cast<std::time_t>(-1)) return form;
  // 2027-02-30 comes back from mktime as 2 March, so the day and the month differ from those asked
  // for.
  if (tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon - 1) {
    return given + " is not a date: that month has no day " + std::to_string(asked.tm_mday);
  }
  if (tm.tm_hour != asked.tm_hour || tm.tm_min != asked.tm_min) {
    return given + " is not a local time here: the clocks skip it (daylight saving)";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string config_path;
  std::string page_name;
  dashboard::RunOptions options;
  int run_for_s = 0;
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, kUsage, argc, argv, {
      {"--config", 0, true, host_io::text_into(&config_path)},
      {"--root", 0, true,
       [&](const std::string& value) {
         struct stat st {};
         if (stat(value.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return host_io::takes("a folder", value);
         options.root = value;
         return std::string();
       }},
      {"--page", 0, true, host_io::text_into(&page_name)},
      {"--run-for", 0, true, host_io::whole_into(&run_for_s, 1, kMaxRunSeconds, "whole seconds")},
      {"--time", 0, true,
       [&](const std::string& value) {
         std::time_t t = 0;
         std::string problem = parse_time(value, &t);
         // parse_time may have written t even when it refuses the text, so only an empty problem
         // lets the value through.
         if (problem.empty()) options.start_time = t;
         return problem;
       }},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) return usage_error("unexpected argument " + host_io::quoted(line.operands.front()));
  // Without --run-for this stays 0, which means no limit; the option's lower bound of 1 keeps a
  // typed 0 from meaning that. The cast comes before the product because the largest one does not
  // fit a signed 32-bit int.
  options.run_for_ms = static_cast<uint32_t>(run_for_s) * 1000u;

  dashboard::Config config = dashboard::default_config();
  struct stat st {};
  // The default file is optional: when it is absent the built-in defaults stand. A path given with
  // --config skips this test and goes straight to load_config. --root changes neither path.
  if (config_path.empty() && stat(LCD_DASHBOARD_CONFIG, &st) == 0) config_path = LCD_DASHBOARD_CONFIG;
  if (!config_path.empty()) {
    std::string error;
    const auto loaded = dashboard::load_config(config_path, &error);
    if (!loaded) {
      std::fprintf(stderr, "%s: %s\n", kProgram, host_io::one_line(error).c_str());
      return kExitUsage;
    }
    config = *loaded;
  }
  if (!page_name.empty()) {
    bool found = false;
    for (size_t p = 0; p < config.pages.size(); ++p) {
      if (page_name == dashboard::page_name(config.pages[p])) {
        options.first_page = p;
        found = true;
      }
    }
    if (!found) return usage_error("--page " + host_io::quoted(page_name) + " is not one of the configured pages");
  }

  host_io::say_library_lines_as(kProgram);
  options.stop = &host_io::stop_on_signals();
  if (dashboard::run(config, options) != 0) {
    std::fprintf(stderr, "%s: the board could not be set up (wiringPi, SPI or I2C)\n", kProgram);
    return kExitFailure;
  }
  return 0;
}
