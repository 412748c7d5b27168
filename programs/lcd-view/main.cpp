// lcd-view: pictures and GIF animations on the module's panel.
#include <cstdio>
#include <string>

#include "message_text.h"
#include "program_run.h"
#include "strict_number.h"
#include "viewer.h"

namespace {

constexpr const char* kProgram = "lcd-view";
using host_io::kExitFailure;
using host_io::kExitUsage;
constexpr int kMaxSeconds = 31 * 24 * 3600;
constexpr int kMaxIdleSeconds = 24 * 3600;

constexpr const char* kUsage =
    "Usage: lcd-view [--fill] [--interval SECONDS] [--loop] [--dim-after SECONDS] [--dark-after SECONDS]\n"
    "                [--run-for SECONDS] FILE|FOLDER...\n"
    "\n"
    "Shows pictures (%s) on the module's panel and plays animated GIFs at their own\n"
    "frame delays (a delay of 10 ms or less as 100 ms, as browsers do). A folder gives its %s\n"
    "files in name order. Tap to pause and resume; swipe left or right for the next or\n"
    "previous file. After a while without touch the backlight dims, then the panel goes dark (the\n"
    "animation waits), and a tap wakes it.\n"
    "\n"
    "  --fill               fill the panel, cutting what sticks out (default: fit inside it, centred)\n"
    "  --interval SECONDS   slideshow: the next file after this long (default: stay until a swipe)\n"
    "  --loop               with --interval: after the last file, the first again (default: end)\n"
    "  --dim-after SECONDS  without touch this long, the backlight dims (default 30; 0: never)\n"
    "  --dark-after SECONDS without touch this long, the panel goes dark (default 120; 0: never)\n"
    "  --run-for SECONDS    end after this long\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 when the run ends (the slideshow's end, --run-for, SIGINT or SIGTERM), 1 when the\n"
    "board cannot be set up, no file can be shown, or a slideshow without --loop cannot show the files\n"
    "after the last one shown (each file's reason on its own line), 2 for a usage error.\n";

int usage_error(const std::string& message) { return host_io::usage_error(kProgram, message); }

}  // namespace

int main(int argc, char** argv) {
  viewer::Options options;
  std::vector<std::string> arguments;
  int dim_s = static_cast<int>(options.idle.dim_after_ms / 1000), dark_s = static_cast<int>(options.idle.dark_after_ms / 1000);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf(kUsage, viewer::picture_names().c_str(), viewer::picture_endings().c_str());
      return 0;
    }
    if (arg == "--fill") {
      options.fit = IMAGE_FIT_FILL;
      continue;
    }
    if (arg == "--loop") {
      options.loop = true;
      continue;
    }
    if (arg == "--") {
      arguments.insert(arguments.end(), argv + i + 1, argv + argc);
      break;
    }
    if (arg.rfind("-", 0) == 0 && arg != "--interval" && arg != "--run-for" && arg != "--dim-after" && arg != "--dark-after") {
      return usage_error("unknown option \"" + host_io::shown(arg) + "\"");
    }
    if (arg.rfind("-", 0) != 0) {
      arguments.push_back(arg);
      continue;
    }
    if (i + 1 == argc) return usage_error(arg + " needs a value");
    const std::string value = argv[++i];
    int seconds = 0;
    const bool idle = arg == "--dim-after" || arg == "--dark-after";
    if (!host_io::parse_whole(value, idle ? 0 : 1, idle ? kMaxIdleSeconds : kMaxSeconds, &seconds)) {
      return usage_error(arg + " takes whole seconds" + (idle ? "" : ", at least 1,") + " not \"" + host_io::shown(value) + "\"");
    }
    if (arg == "--interval") options.interval_ms = static_cast<uint32_t>(seconds) * 1000u;
    if (arg == "--run-for") options.run_for_ms = static_cast<uint32_t>(seconds) * 1000u;
    if (arg == "--dim-after") dim_s = seconds;
    if (arg == "--dark-after") dark_s = seconds;
  }
  if (arguments.empty()) return usage_error("no file or folder to show");
  if (dim_s && dark_s && dark_s <= dim_s) return usage_error("--dark-after must be longer than --dim-after");
  options.idle.dim_after_ms = static_cast<uint32_t>(dim_s) * 1000u;
  options.idle.dark_after_ms = static_cast<uint32_t>(dark_s) * 1000u;
  if (options.loop && !options.interval_ms) return usage_error("--loop needs --interval");

  std::string error;
  options.files = viewer::expand(arguments, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, host_io::one_line(error).c_str());
    return kExitFailure;
  }
  if (options.files.empty()) {
    std::fprintf(stderr, "%s: no %s file in %s\n", kProgram, viewer::picture_endings().c_str(),
                 host_io::shown(arguments.front()).c_str());
    return kExitFailure;
  }

  options.stop = &host_io::stop_on_signals();
  if (viewer::run(options) != 0) {
    std::fprintf(stderr, "%s: the board could not be set up, or a file due could not be shown (its reason above)\n", kProgram);
    return kExitFailure;
  }
  return 0;
}
