// lcd-doctor: checks what the LCD module needs of the Raspberry Pi, one line per check with what to
// do when it fails.
#include "identity.h"
#include "report.h"
#include "tree_checks.h"
#ifdef LCD_DOCTOR_SIMULATED
#include "module_checks.h"
#endif

#include "message_text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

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

// "lcd-doctor: <before><value><after>", a pointer to --help, and the usage status.
int usage_error(const char *before, const std::string &value, const char *after) {
  std::fprintf(stderr, "lcd-doctor: %s%s%s (see --help)\n", before, host_io::shown(value).c_str(), after);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::string root;
  std::string user;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg != "--root" && arg != "--user") return usage_error("unknown argument '", arg, "'");
    if (i + 1 == argc || argv[i + 1][0] == '\0') return usage_error("", arg, " needs a value");
    (arg == "--root" ? root : user) = argv[++i];
  }
#ifdef LCD_DOCTOR_SIMULATED
  if (root.empty() && user.empty()) return doctor::report(doctor::check_module());
#endif
  // A mistyped --root would otherwise be checked as a Pi with nothing enabled: every check failing.
  std::error_code error;
  if (!root.empty() && !std::filesystem::is_directory(root, error)) {
    return usage_error("--root '", root, "' is not a folder");
  }
  const std::string tree = root.empty() ? std::string(1, '/') : root;
  doctor::Identity who = doctor::current_identity();
  if (!user.empty()) {
    const auto named = doctor::identity_in_tree(tree, user);
    if (!named) return usage_error("no user '", user, ("' in " + host_io::shown(tree) + "/etc/passwd").c_str());
    who = *named;
  }
  return doctor::report(doctor::check_tree(tree, who));
}
