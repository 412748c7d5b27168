// lcd-doctor: checks what the LCD module needs of the Raspberry Pi, one line per check with what to
// do when it fails.
#include "identity.h"
#include "report.h"
#include "tree_checks.h"
#ifdef LCD_DOCTOR_SIMULATED
#include "module_checks.h"
#endif

#include "library_lines.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The statuses 0 and 1 promised here are the values doctor::report returns, so the two have to
// change together.
constexpr const char *kUsage =
    "usage: lcd-doctor [--root DIR] [--user NAME]\n"
    "Checks the Raspberry Pi for the touch LCD module: SPI, I2C, the touch controller at 0x63, GPIO\n"
    "access, the wiringPi release, the spidev transfer limit, the SPI clock delivered for 40 MHz and\n"
    "other processes holding the devices. One line per check, with what to do when it fails.\n"
    "  --root DIR   check the tree under DIR (a copy of a Pi's /dev, /sys, /proc and /etc) instead of\n"
    "               this machine\n"
    "  --user NAME  check access for NAME of the tree's /etc/passwd instead of the user running this\n"
    "  --help       this text\n"
    "Built on the simulated module, it checks the simulated module unless --root is given.\n"
    "Exit status: 0 every check passed, 1 a check failed, 2 usage error.\n";

constexpr const char *kProgram = "lcd-doctor";

int usage_error(const std::string &message) { return host_io::usage_error(kProgram, message); }

}  // namespace

// Settles the options first, then runs one set of checks; the status of the process is what report
// makes of them.
int main(int argc, char **argv) {
  std::string root;
  std::string user;
  // The parser writes the option values straight into root and user, which stay empty when the
  // option is not given; the tests for empty below rely on that.
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, kUsage, argc, argv, {
      {"--root", 0, true, host_io::text_into(&root)},
      {"--user", 0, true, host_io::text_into(&user)},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) return usage_error("unexpected argument " + host_io::quoted(line.operands.front()));
  host_io::say_library_lines_as(kProgram);
#ifdef LCD_DOCTOR_SIMULATED
  // Either option leads past this to the tree checks, even in the simulated build.
  if (root.empty() && user.empty()) return doctor::report(doctor::check_module());
#endif
  // A mistyped --root would otherwise be checked as a Pi with nothing enabled: every check failing.
  std::error_code error;
  // With an error code passed in, is_directory returns false for a path it cannot examine instead
  // of throwing, so that also ends as a usage error.
  if (!root.empty() && !std::filesystem::is_directory(root, error)) {
    return usage_error("--root " + host_io::quoted(root) + " is not a folder");
  }
  // The tree checks compare the root with "/" to recognise the live system, so an empty option has
  // to become exactly that.
  const std::string tree = root.empty() ? std::string(1, '/') : root;
  // With --root but no --user, the caller's own numeric ids are held against the tree's files.
  doctor::Identity who = doctor::current_identity();
  if (!user.empty()) {
    // Looked up in the tree's passwd file, so a user known only to this machine is refused when
    // --root names a copy.
    const auto named = doctor::identity_in_tree(tree, user);
    if (!named) return usage_error("no user " + host_io::quoted(user) + " in " + host_io::shown(tree) + "/etc/passwd");
    who = *named;
  }
  return doctor::report(doctor::check_tree(tree, who));
}
