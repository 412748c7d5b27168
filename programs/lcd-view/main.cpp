// lcd-view: pictures and GIF animations on the module's panel.
#include <cstdio>
#include <memory>
#include <string>

#include "library_lines.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "viewer.h"

namespace {

constexpr const char* kProgram = "lcd-view";
using host_io::kExitFailure;
// 31 days are 2,678,400 s, or 2,678,400,000 ms: within uint32_t (4,294,967,295) but beyond
// int32_t. A limit above some 49 days would overflow the millisecond fields.
constexpr int kMaxSeconds = 31 * 24 * 3600;
constexpr int kMaxIdleSeconds = 24 * 3600;

// A printf format: main() fills the two %s with the format names and then the endings, so a
// literal percent sign added here must be doubled. The defaults of 30 and 120 are plain text and
// have to be kept in step with lcd_idle_default_config().
constexpr const char* kUsage =
    "Usage: lcd-view [--fill] [--no-turn] [--interval SECONDS] [--loop] [--dim-after SECONDS]\n"
    "                [--dark-after SECONDS] [--run-for SECONDS] FILE|FOLDER...\n"
    "\n"
    "Shows pictures (%s) on the module's panel and plays animated GIFs at their own\n"
    "frame delays (a delay of 10 ms or less as 100 ms, as browsers do). A folder gives its %s\n"
    "files in name order. Tap to pause and resume; swipe left or right for the next or\n"
    "previous file. After a while without touch the backlight dims, then the panel goes dark (the\n"
    "animation waits), and a tap wakes it. A picture wider than it is high is shown across the panel\n"
    "(turned a quarter clockwise, so the panel is held on its side to see it), filling it rather than\n"
    "a strip; touch turns with it.\n"
    "\n"
    "  --fill                fill the panel, cutting what sticks out (default: fit inside it, centred)\n"
    "  --no-turn             show every picture upright on the panel held upright, wide ones as a strip\n"
    "  --interval SECONDS    slideshow: the next file after this long (default: stay until a swipe)\n"
    "  --loop                with --interval: after the last file, the first again (default: end)\n"
    "  --dim-after SECONDS   without touch this long, the backlight dims (default 30; 0: never)\n"
    "  --dark-after SECONDS  without touch this long, the panel goes dark (default 120; 0: never)\n"
    "  --run-for SECONDS     end after this long\n"
    "  --help                this text\n"
    "\n"
    "Exit status: 0 when the run ends (the slideshow's end, --run-for, SIGINT or SIGTERM), 1 when the\n"
    "board cannot be set up, no file can be shown, or a slideshow without --loop cannot show the files\n"
    "after the last one shown (each file's reason on its own line), 2 for a usage error.\n";

int usage_error(const std::string& message) { return host_io::usage_error(kProgram, message); }

// Whole seconds into *ms.
host_io::TakeValue seconds_into(uint32_t* ms, int min, int max) {
  // On the heap because the returned function runs after this one has ended. `whole` holds only
  // the raw pointer; the copy of the shared_ptr in the lambda below keeps the int alive.
  const auto seconds = std::make_shared<int>();
  const host_io::TakeValue whole = host_io::whole_into(seconds.get(), min, max, "whole seconds");
  return [=](const std::string& value) {
    std::string wanted = whole(value);
    // An empty string means the value was accepted; otherwise *ms keeps its default and the text
    // goes back to the parser. The cast comes before the multiplication, as 2,678,400 * 1000 would
    // overflow an int.
    if (wanted.empty()) *ms = static_cast<uint32_t>(*seconds) * 1000u;
    return wanted;
  };
}

}  // namespace

int main(int argc, char** argv) {
  viewer::Options options;
  bool fill = false, no_turn = false;
  const std::string names = viewer::picture_names(), endings = viewer::picture_endings();
  // The first call writes nothing and returns the length without the terminator. The second is
  // given one byte more, so that its terminator lands on the string's own.
  std::string help(std::snprintf(nullptr, 0, kUsage, names.c_str(), endings.c_str()), '\0');
  std::snprintf(help.data(), help.size() + 1, kUsage, names.c_str(), endings.c_str());
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, help.c_str(), argc, argv, {
      {"--fill", 0, false, host_io::set_flag(&fill)},
      {"--loop", 0, false, host_io::set_flag(&options.loop)},
      {"--no-turn", 0, false, host_io::set_flag(&no_turn)},
      {"--interval", 0, true, seconds_into(&options.interval_ms, 1, kMaxSeconds)},
      {"--run-for", 0, true, seconds_into(&options.run_for_ms, 1, kMaxSeconds)},
      {"--dim-after", 0, true, seconds_into(&options.idle.dim_after_ms, 0, kMaxIdleSeconds)},
      {"--dark-after", 0, true, seconds_into(&options.idle.dark_after_ms, 0, kMaxIdleSeconds)},
  });
  if (line.done()) return line.exit_status;
  if (fill) options.fit = IMAGE_FIT_FILL;
  options.turn = !no_turn;
  const std::vector<std::string>& arguments = line.operands;
  if (arguments.empty()) return usage_error("no file or folder to show");
  const uint32_t dim_ms = options.idle.dim_after_ms, dark_ms = options.idle.dark_after_ms;
  // Zero means never, so the two are compared only when both are set. The defaults take part:
  // --dark-after 20 alone is refused while dimming stays at 30.
  if (dim_ms && dark_ms && dark_ms <= dim_ms) return usage_error("--dark-after must be longer than --dim-after");
  if (options.loop && !options.interval_ms) return usage_error("--loop needs --interval");

  std::string error;
  options.files = viewer::expand(arguments, &error);
  // The text of the error decides, not an empty list, since folders without pictures give an empty
  // list too.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, host_io::one_line(error).c_str());
    return kExitFailure;
  }
  // Reached only when each argument was a folder without a readable picture, because a file named
  // outright is always in the list. The message names the first argument.
  if (options.files.empty()) {
    std::fprintf(stderr, "%s: no %s file in %s\n", kProgram, viewer::picture_endings().c_str(),
                 host_io::shown(arguments.front()).c_str());
    return kExitFailure;
  }

  host_io::say_library_lines_as(kProgram);
  // Must be set before run(), which looks at this flag on each pass of its loop to end in good
  // order.
  options.stop = &host_io::stop_on_signals();
  if (viewer::run(options) != 0) {
    std::fprintf(stderr, "%s: the board could not be set up, or a file due could not be shown (its reason above)\n", kProgram);
    return kExitFailure;
  }
  return 0;
}
