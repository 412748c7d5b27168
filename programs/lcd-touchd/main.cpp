// lcd-touchd: the module's touch panel as a Linux multi-touch touchscreen, through uinput.
#include "event_text.h"
#include "library_lines.h"
#include "message_text.h"
#include "multitouch.h"
#include "options.h"
#include "program_run.h"
#include "strict_number.h"
#include "touch_controller.h"
#include "touch_transform.h"
#include "uinput_touchscreen.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

constexpr const char *kProgram = "lcd-touchd";
constexpr int kExitFailure = 1;
constexpr int kDefaultLiftTimeoutMs = 100;
constexpr int kMinLiftTimeoutMs = 20;
constexpr int kMaxLiftTimeoutMs = 10000;
// Bounds the number parse only; is_rotation then decides which of these values are taken.
constexpr int kMaxRotation = 360;
// The panel's active area is 17.4 mm x 32.4 mm for 172 x 320 pixels: 9.9 pixels a millimetre.
constexpr int kDefaultResolution = 10;
constexpr int kMinResolution = 1;
constexpr int kMaxResolution = 100;

constexpr const char *kUsage =
    "Usage: lcd-touchd [--rotate DEGREES] [--calibration A,B,C,D,E,F] [--lift-timeout MS]\n"
    "                  [--resolution UNITS_PER_MM] [--print]\n"
    "\n"
    "Presents the module's AXS5106L touch panel as a multi-touch touchscreen (two fingers) through\n"
    "/dev/uinput, for the desktop, Wayland compositors, Qt, LVGL or any evdev reader. It uses only\n"
    "the touch controller (I2C address 0x63, reset GPIO 17, interrupt GPIO 4), so it runs beside the\n"
    "kernel's panel driver that owns the display.\n"
    "\n"
    "  --rotate DEGREES           0 (default), 90, 180 or 270: the rotation given to lcd-panel-firmware\n"
    "  --calibration A,B,C,D,E,F  affine correction in libinput's matrix form, on coordinates from\n"
    "                             0 to 1: x' = A x + B y + C, y' = D x + E y + F (default 1,0,0,0,1,0)\n"
    "  --lift-timeout MS          with a finger down and no report for MS milliseconds, the lift is taken\n"
    "                             as lost and every finger lifts (default 100, 20 to 10000)\n"
    "  --resolution UNITS_PER_MM  the axes' resolution the device declares, which libinput and desktops\n"
    "                             take the panel's size from (default 10: the module's 172 x 320\n"
    "                             pixels over its 17.4 x 32.4 mm active area; 1 to 100)\n"
    "  --print                    print each report's events on standard output instead of creating\n"
    "                             the device (to see the panel work, or where there is no uinput)\n"
    "  --help                     this text\n"
    "\n"
    "Runs until SIGINT or SIGTERM, then removes the device. Exit status: 0 after a signal, 1 when\n"
    "uinput, the GPIO, the I2C bus or the touch controller cannot be reached (one line says what to\n"
    "do), 2 for a usage error.\n";

// Written by the signal handler, polled by the main loop.
int stop_fd = -1;

// write may be called from a signal handler, where most library functions may not, so the handler
// only bumps a counter and leaves the shutdown to the main loop. main creates stop_fd before it
// installs this handler.
void on_signal(int) {
  const uint64_t one = 1;
  // Nothing to do if it fails: the counter is already non-zero.
  [[maybe_unused]] const ssize_t ignored = write(stop_fd, &one, sizeof one);
}

// Monotonic, so setting the system clock does not disturb the lift timeout. Only the low 32 bits
// are kept, so the value wraps after about 49.7 days and must be compared by unsigned subtraction:
// from 4294967290 to 10 is 16 ms.
uint32_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u);
}

int usage_error(const std::string &message) { return host_io::usage_error(kProgram, message); }

int failure(const std::string &message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitFailure;
}

// One read returns the whole count and resets it to zero, so three queued interrupts lead to one
// report read. The descriptor is non-blocking, so an empty counter cannot stall the loop.
void drain(int event_fd) {
  eventfd_t count = 0;
  eventfd_read(event_fd, &count);
}

// The option callbacks write straight into these fields, so the object is declared before the
// parser runs and a field keeps its default when its option is absent.
struct Options {
  int rotation = 0;
  touchd::Calibration calibration = touchd::kIdentity;
  int lift_timeout_ms = kDefaultLiftTimeoutMs;
  int resolution = kDefaultResolution;
  bool print = false;
};

}  // namespace

int main(int argc, char **argv) {
  Options options;
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, kUsage, argc, argv, {
      {"--print", 0, false, host_io::set_flag(&options.print)},
      {"--rotate", 0, true,
       [&](const std::string &value) {
         // Two checks in a row: 45 passes the range of 0 to 360 but is not one of the four
         // rotations. An empty string means the value was taken, other text is the complaint.
         const bool taken = host_io::parse_whole(value, 0, kMaxRotation, &options.rotation) &&
                            touchd::TouchTransform::is_rotation(options.rotation);
         return taken ? std::string() : host_io::takes("0, 90, 180 or 270", value);
       }},
      {"--calibration", 0, true,
       [&](const std::string &value) {
         const auto calibration = touchd::parse_calibration(value);
         // Assigned only after a successful parse, so a malformed value leaves the earlier
         // calibration untouched.
         if (calibration) options.calibration = *calibration;
         return calibration ? std::string() : host_io::takes("six numbers separated by commas", value);
       }},
      {"--lift-timeout", 0, true,
       host_io::whole_into(&options.lift_timeout_ms, kMinLiftTimeoutMs, kMaxLiftTimeoutMs, "milliseconds")},
      {"--resolution", 0, true,
       host_io::whole_into(&options.resolution, kMinResolution, kMaxResolution, "units a millimetre")},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) return usage_error("unexpected argument " + host_io::quoted(line.operands.front()));
  host_io::say_library_lines_as(kProgram);

  // uinput first: without it there is no point in touching the hardware.
  std::string error;
  // Stays null with --print; the later tests of this pointer choose between the device and the
  // printer.
  std::unique_ptr<touchd::UinputTouchscreen> screen;
  if (!options.print) {
    screen = touchd::UinputTouchscreen::open(&error);
    if (!screen) return failure(error);
  }

  // Two counters let one poll wait for both touch interrupts and signals. Being non-blocking, they
  // cannot hang the interrupt thread or the signal handler in a write.
  const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0 || stop_fd < 0) return failure("cannot create an eventfd");
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  // From here on the interrupt thread may write to wake_fd. A touch that comes before the loop
  // starts stays in the counter, and the first poll then returns at once.
  error = touchd::start_touch_controller(wake_fd);
  if (!error.empty()) return failure(error);

  // The same transform gives the device its width and height and maps the encoder's points, so the
  // declared axes and the coordinates sent follow one rotation.
  const touchd::TouchTransform transform(static_cast<uint16_t>(options.rotation), options.calibration);
  touchd::PrintSink printer(stdout);
  touchd::EventSink *sink = &printer;
  if (screen) {
    // Comes after the controller has answered, so a failed start returns before this call.
    if (!screen->create(transform.width(), transform.height(), options.resolution, &error)) return failure(error);
    sink = screen.get();
  }
  std::fprintf(stderr, "%s: touchscreen %s, %d x %d, rotation %d\n", kProgram,
               screen ? screen->devnode().c_str() : "on standard output", transform.width(), transform.height(),
               options.rotation);

  touchd::MultitouchEncoder encoder(transform, static_cast<uint32_t>(options.lift_timeout_ms));
  pollfd fds[2] = {{wake_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
  for (;;) {
    // The timeout is -1 while no finger is down, so an idle panel sleeps until an interrupt or a
    // signal. Otherwise it is the time left before the lift counts as lost.
    const int ready = poll(fds, 2, encoder.timeout_ms(now_ms()));
    // A signal can interrupt poll with EINTR. That pass falls through, and the next poll finds
    // stop_fd readable and ends the loop.
    if (ready < 0 && errno != EINTR) return failure("waiting for the touch interrupt failed");
    if (fds[1].revents & POLLIN) break;
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      // Emptied before the report is read: an edge that arrives during the read raises the counter
      // again and wakes the next poll. Draining afterwards could swallow that edge and leave its
      // report unread.
      drain(wake_fd);
      // Over a failed read the fingers stay where they were; the lift timeout ends them if the
      // controller stays silent.
      const std::optional<std::vector<touchd::RawPoint>> points = touchd::read_touch_report();
      if (points) encoder.report(points->data(), points->size(), now_ms(), *sink);
    }
    // Runs on every pass, so it also covers a poll that timed out and a read that failed. Right
    // after a successful report the elapsed time is close to zero and nothing lifts.
    encoder.expire(now_ms(), *sink);
  }
  // Must come before the return, while the sink still exists: screen is destroyed when main ends.
  encoder.release_all(*sink);
  return 0;
}
