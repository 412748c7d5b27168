/*
 * Judges a Raspberry Pi, live or copied into a folder, from its device files, its sysfs and procfs
 * values and its installed libraries. A Tree carries the root and the identity whose access is
 * tested, and paths are turned into real ones through it. check_tree first collects the processes
 * that hold the devices, then runs the checks in the order they are printed. The touch check
 * depends on two earlier results, the I2C check and the list of holders, and it is the one check
 * that talks to hardware.
 */
#include "tree_checks.h"

#include "DEV_Config.h"
#include "spi_clock.h"

#include "bounded_read.h"
#include "message_text.h"
#include "strict_number.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/i2c-dev.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doctor {

namespace {

namespace fs = std::filesystem;

// These are paths as the live system names them. Tree::path puts the root in front when a file is
// opened, while device_holders compares them unprefixed with the targets of descriptor links.
constexpr const char *kSpiDevice = "/dev/spidev0.0";
constexpr const char *kI2cDevice = "/dev/i2c-1";
constexpr const char *kGpioMem = "/dev/gpiomem";
constexpr const char *kMem = "/dev/mem";
constexpr uint8_t kTouchIdRegister = 0x08;
constexpr size_t kTouchIdBytes = 3;
// The display driver's largest SPI transfer.
constexpr unsigned long kLargestTransfer = 4096;
// The lowest major release accepted.
constexpr int kNeededRelease = 3;

struct Tree {
  std::string root;
  Identity who;
  // With root "/copy", "/dev/mem" becomes "/copy/dev/mem"; with "/" it stays as it is, without a
  // doubled slash. The argument has to begin with a slash, as none is added.
  std::string path(const std::string &absolute) const { return root == "/" ? absolute : root + absolute; }
};

// The largest library image looked into, and the largest kernel value: a tree may link anything in
// (a FIFO, /dev/zero, a file of gigabytes), and what is longer is not what it claims to be.
constexpr size_t kMaxLibraryBytes = 64u << 20;
constexpr size_t kMaxValueBytes = 64u << 10;

// The file's bytes, or nothing when it cannot be read within `max_bytes`.
std::string read_file(const std::string &path, size_t max_bytes) {
  std::string bytes, error;
  // A failed read looks the same to the caller as an empty file.
  if (host_io::read_bounded(path, max_bytes, &bytes, &error) != host_io::ReadResult::kRead) return {};
  return bytes;
}

// A sysfs or procfs value without its closing newline or NUL.
std::string read_text(const std::string &path) {
  // An unreadable value comes back empty, which the callers take as a value that is not there.
  std::string text = read_file(path, kMaxValueBytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

// Read and write access of the identity to an existing file, from its owner, group and mode.
bool can_use(const Tree &tree, const std::string &device, gid_t *group) {
  // When stat fails, the group is left untouched, so callers set it to a value beforehand.
  struct stat info {};
  if (stat(tree.path(device).c_str(), &info) != 0) return false;
  *group = info.st_gid;
  // User id 0 passes whatever the mode says, as root is not held to permission bits.
  if (tree.who.uid == 0) return true;
  // One class of bits decides, as in the kernel: an owner without read and write is refused here
  // even if the group bits would let him in. With mode 0660, a user who is neither the owner nor
  // in the group reaches the last line and is refused.
  if (info.st_uid == tree.who.uid) return (info.st_mode & S_IRUSR) && (info.st_mode & S_IWUSR);
  for (gid_t gid : tree.who.gids) {
    if (gid == info.st_gid) return (info.st_mode & S_IRGRP) && (info.st_mode & S_IWGRP);
  }
  return (info.st_mode & S_IROTH) && (info.st_mode & S_IWOTH);
}

bool exists(const Tree &tree, const std::string &path) {
  // The error code keeps a path that cannot be examined from throwing; it then counts as absent.
  std::error_code error;
  return fs::exists(tree.path(path), error);
}

// The names go into a command the reader may copy. A group missing from the tree's group file
// appears as its number.
std::string no_access(const Tree &tree, const std::string &device, gid_t group) {
  const std::string name = group_name(tree.root, group), user = host_io::shown(tree.who.user);
  return device + " is there but " + user + " may not use it (group " + name + "; " + user +
         " is in: " + group_names(tree.root, tree.who) + "): sudo usermod -aG " + name + " " + user +
         ", then log in again";
}

Check check_spi(const Tree &tree) {
  gid_t group = 0;
  if (exists(tree, kSpiDevice)) {
    if (!can_use(tree, kSpiDevice, &group)) return {"SPI", Outcome::fail, no_access(tree, kSpiDevice, group)};
    return {"SPI", Outcome::ok, std::string(kSpiDevice)};
  }
  std::error_code error;
  // This link can be read only while a driver is bound to spi0.0. Its target need not exist in a
  // copied tree, since just the last part of the path, the driver's name, is used.
  const fs::path driver = fs::read_symlink(tree.path("/sys/bus/spi/devices/spi0.0/driver"), error);
  if (!error) {
    return {"SPI", Outcome::ok,
            "spi0.0 is driven by the kernel's " + host_io::quoted(driver.filename().string()) +
                " (the panel as a Linux display); touch-paint and the library need /dev/spidev0.0 instead: "
                "remove that overlay from config.txt to use them"};
  }
  return {"SPI", Outcome::fail,
          std::string("no ") + kSpiDevice +
              ": enable SPI (sudo raspi-config, Interface Options, SPI; or dtparam=spi=on in "
              "/boot/firmware/config.txt) and reboot"};
}

// Opens nothing: existence and permission bits decide. check_tree passes the result on to
// check_touch.
Check check_i2c(const Tree &tree) {
  gid_t group = 0;
  if (!exists(tree, kI2cDevice)) {
    return {"I2C", Outcome::fail,
            std::string("no ") + kI2cDevice +
                ": enable I2C (sudo raspi-config, Interface Options, I2C; or dtparam=i2c_arm=on in "
                "/boot/firmware/config.txt) and reboot"};
  }
  if (!can_use(tree, kI2cDevice, &group)) return {"I2C", Outcome::fail, no_access(tree, kI2cDevice, group)};
  return {"I2C", Outcome::ok, std::string(kI2cDevice)};
}

// The identification register read as the driver reads it: a one-byte register write, then a read.
Check check_touch(const Tree &tree, const Check &i2c, bool i2c_held) {
  const std::string name = "touch 0x63";
  if (i2c.outcome != Outcome::ok) return {name, Outcome::skip, "needs I2C (above)"};
  // Skipped so that this read does not mix with the transfers of the process using the controller.
  if (i2c_held) return {name, Outcome::skip, "not asked: another process has the I2C bus open (below)"};
  const int bus = open(tree.path(kI2cDevice).c_str(), O_RDWR | O_CLOEXEC);
  if (bus < 0) return {name, Outcome::fail, std::string("cannot open ") + kI2cDevice + ": " + std::strerror(errno)};
  std::string detail;
  Outcome outcome = Outcome::fail;
  uint8_t id[kTouchIdBytes] = {};
  // Sets the address that the write and read below go to, on this descriptor only. The kernel
  // refuses with EBUSY when a driver is already bound to that address.
  if (ioctl(bus, I2C_SLAVE, DEV_TOUCH_I2C_ADDRESS) < 0) {
    if (errno == EBUSY) {
      detail = "a kernel driver has claimed address 0x63: remove its overlay (touch comes from lcd-touchd or the library)";
    } else {
      // An ordinary file standing in for the bus in a copied tree ends here; it says nothing about
      // the controller, so the check is skipped and not failed.
      outcome = Outcome::skip;
      detail = std::string(kI2cDevice) + " is not an I2C bus (" + std::strerror(errno) + ")";
    }
  } else if (write(bus, &kTouchIdRegister, 1) != 1 ||
             read(bus, id, kTouchIdBytes) != static_cast<ssize_t>(kTouchIdBytes)) {
    detail = std::string("no answer at 0x63 (") + std::strerror(errno) +
             "): check the wiring (SDA GPIO 2 pin 3, SCL GPIO 3 pin 5, 3.3 V, ground) and that the touch reset "
             "line, GPIO 17, is high (the controller is silent while in reset; touch-paint releases it)";
  } else {
    outcome = Outcome::ok;
    char text[64];
    // The bytes are unsigned, so isprint gets values from 0 to 255, as it requires. Unprintable
    // ones become dots: 41 00 42 is shown as "A.B".
    std::snprintf(text, sizeof text, "AXS5106L answers, identification %02X %02X %02X (\"%c%c%c\")", id[0], id[1],
                  id[2], std::isprint(id[0]) ? id[0] : '.', std::isprint(id[1]) ? id[1] : '.',
                  std::isprint(id[2]) ? id[2] : '.');
    detail = text;
  }
  // Each branch above falls through to this line, so the descriptor is closed whatever the
  // outcome.
  close(bus);
  return {name, outcome, detail};
}

// wiringPi maps /dev/mem as root and /dev/gpiomem otherwise; through /dev/gpiomem it drives pins but
// not the hardware PWM of the backlight, and ends the program at that step.
Check check_gpio(const Tree &tree) {
  gid_t group = 0;
  const bool mem = exists(tree, kMem), gpiomem = exists(tree, kGpioMem);
  // Once past this, at least one of the two devices exists, which the later messages rely on.
  if (!mem && !gpiomem) {
    return {"GPIO", Outcome::fail, "neither /dev/gpiomem nor /dev/mem: this is not a Raspberry Pi's kernel"};
  }
  // This is the one way to pass: root with /dev/mem present. The cases below all fail, and differ
  // in what they tell the user to do.
  if (tree.who.uid == 0 && mem) return {"GPIO", Outcome::ok, "/dev/mem as root: pins and the backlight PWM"};
  const std::string groups = host_io::shown(tree.who.user) + " is in: " + group_names(tree.root, tree.who);
  // Being able to use /dev/gpiomem is still a failure, because the backlight step is out of reach
  // through it. The call also fills in the group that the last message names.
  if (gpiomem && can_use(tree, kGpioMem, &group)) {
    return {"GPIO", Outcome::fail,
            "/dev/gpiomem only (" + groups +
                "): wiringPi drives the pins but ends the program at the backlight PWM (\"pinMode PWM: Unable to "
                "do this when using /dev/gpiomem. Try sudo?\"): run touch-paint with sudo, or as its service"};
  }
  if (!gpiomem) return {"GPIO", Outcome::fail, "no /dev/gpiomem and not root (" + groups + "): run with sudo"};
  return {"GPIO", Outcome::fail, no_access(tree, kGpioMem, group) + "; the backlight PWM needs root all the same"};
}

constexpr const char *kWiringPiFix =
    "install wiringPi 3.x (the Debian package wiringpi from the wiringPi project's releases)";

// One installed library, DIR/libwiringPi.so.RELEASE at `path`: its release, and whether
// wiringPiI2CRawRead is among the names it exports.
Check wiringpi_file(const fs::path &path, const char *dir, const std::string &release_text) {
  const std::string release = host_io::shown(release_text);
  int major = 0;
  // Only the part before the first dot counts: "3.14" gives 3 and passes, "2.70" gives 2 and
  // fails. Without a dot the whole text is taken.
  host_io::parse_whole(release.substr(0, release.find('.')), 0, 999, &major);
  const std::string where = host_io::shown(std::string(dir) + "/" + path.filename().string());
  if (major < kNeededRelease) {
    return {"wiringPi", Outcome::fail, "release " + release + " in " + where + ": " + kWiringPiFix};
  }
  const std::string image = read_file(path.string(), kMaxLibraryBytes);
  // Names in the library's string table end with a NUL, so including it in the search keeps a
  // longer name that merely starts this way from matching. An image that could not be read is
  // empty and is reported as lacking the function.
  if (image.find(std::string("wiringPiI2CRawRead") + '\0') == std::string::npos) {
    return {"wiringPi", Outcome::fail,
            "release " + release + " in " + where + " lacks wiringPiI2CRawRead: " + kWiringPiFix};
  }
  return {"wiringPi", Outcome::ok, "release " + release + " (" + where + "), with wiringPiI2CRawRead"};
}

// The installed library, by the release in its file name: the first found of the folders where
// the wiringPi package puts it.
Check check_wiringpi(const Tree &tree) {
  const char *kDirs[] = {"/usr/lib", "/usr/local/lib", "/usr/lib/aarch64-linux-gnu", "/usr/lib/arm-linux-gnueabihf"};
  constexpr std::string_view kStem = "libwiringPi.so.";
  for (const char *dir : kDirs) {
    std::error_code error;
    // A folder that does not exist sets the error and gives an empty iteration, so the search
    // moves on to the next folder.
    for (const auto &entry : fs::directory_iterator(tree.path(dir), error)) {
      const std::string file = entry.path().filename().string();
      // Links such as a short libwiringPi.so.3 are passed over, because the full release stands in
      // the name of the real file: libwiringPi.so.3.14 yields "3.14".
      if (!file.starts_with(kStem) || entry.is_symlink()) continue;
      return wiringpi_file(entry.path(), dir, file.substr(kStem.size()));
    }
  }
  return {"wiringPi", Outcome::fail, std::string("not installed: ") + kWiringPiFix};
}

Check check_bufsiz(const Tree &tree) {
  const std::string text = read_text(tree.path("/sys/module/spidev/parameters/bufsiz"));
  const std::string raise = "add spidev.bufsiz=65536 to the line in /boot/firmware/cmdline.txt and reboot";
  // No file, or an empty one, is not a failure: there is no limit to compare.
  if (text.empty()) return {"spidev limit", Outcome::skip, "spidev is not loaded, so no limit to read"};
  int64_t bytes = 0;
  if (!host_io::parse_whole(text, 0, UINT32_MAX, &bytes)) {
    return {"spidev limit", Outcome::fail,
            "the limit reads " + host_io::quoted(text) + ", not a number of bytes: " + raise};
  }
  // Exactly 4096 is enough; 2048 would fail.
  if (bytes < static_cast<int64_t>(kLargestTransfer)) {
    return {"spidev limit", Outcome::fail,
            text + " bytes a transfer, below the display's 4096-byte transfers (they fail): " + raise};
  }
  return {"spidev limit", Outcome::ok, text + " bytes a transfer (the display sends up to 4096; to raise it: " + raise + ")"};
}

Check check_spi_clock(const Tree &tree) {
  const std::string model = read_text(tree.path("/proc/device-tree/model"));
  const auto source = spi_source(model);
  if (!source) {
    return {"SPI clock", Outcome::skip, "board not known (" + (model.empty() ? "no model" : host_io::quoted(model)) + ")"};
  }
  uint32_t source_hz = source->clock_hz;
  const std::string measured = read_text(tree.path("/sys/kernel/debug/clk/vpu/clk_rate"));
  // The measured rate belongs to the core clock, so it replaces the table's default only for
  // boards whose SPI divides that clock; a Pi 5 keeps its RP1 figure. If the debug file cannot be
  // read, the default stands.
  if (!measured.empty() && std::string(source->clock_name) == "core clock") {
    int64_t hz = 0;
    // A clock of 0 Hz (stopped, or a value that is not a rate) gives no SPI clock at all.
    if (!host_io::parse_whole(measured, 1, UINT32_MAX, &hz)) {
      return {"SPI clock", Outcome::fail,
              "the core clock reads " + host_io::quoted(measured) + " Hz, not a running clock: check config.txt's "
              "core_freq"};
    }
    source_hz = static_cast<uint32_t>(hz);
  }
  // For a 500 MHz core clock and 40 MHz asked, the division rounds up to 13 and then to the even
  // 14, which gives 35.7 MHz. At 400 MHz the divider is 10 and the rate exactly 40.0.
  const uint32_t divider = spi_divider(source_hz, DEV_SPI_CLOCK_HZ);
  char text[200];
  // Text longer than the buffer, from a long model name, is cut off at 199 characters.
  std::snprintf(text, sizeof text, "%.1f MHz for the 40 MHz asked (%s: %s %.0f MHz / %u)",
                static_cast<double>(source_hz) / divider / 1e6, host_io::quoted(model).c_str(), source->clock_name, source_hz / 1e6, divider);
  return {"SPI clock", Outcome::ok, text};
}

// Processes with the module's devices open, by device, from /proc/<pid>/fd.
std::map<std::string, std::set<std::string>> device_holders(const Tree &tree) {
  const std::set<std::string> devices = {kSpiDevice, kI2cDevice, kGpioMem, kMem};
  const std::string self = std::to_string(getpid());
  std::map<std::string, std::set<std::string>> holders;
  std::error_code error;
  for (const auto &process : fs::directory_iterator(tree.path("/proc"), error)) {
    const std::string pid = process.path().filename().string();
    // Entries of /proc that are not all digits are not processes. The doctor leaves itself out
    // only on the live system; in a copied tree the same number would belong to some other
    // process.
    if (pid.find_first_not_of("0123456789") != std::string::npos || (tree.root == "/" && pid == self)) continue;
    std::error_code fd_error;
    // A process whose fd folder cannot be opened, as is usual for other users' processes without
    // root, adds nothing to the result.
    for (const auto &fd : fs::directory_iterator(process.path() / "fd", fd_error)) {
      std::error_code link_error;
      // The link's text is compared, not the file it leads to, so a copied tree needs links that
      // name the device as the live system does, "/dev/i2c-1" without the root. Sockets and pipes
      // have other texts and do not match.
      const std::string target = fs::read_symlink(fd.path(), link_error).string();
      if (!link_error && devices.count(target)) {
        // The set keeps one entry for a process that has the same device open through several
        // descriptors.
        holders[target].insert(host_io::quoted(read_text((process.path() / "comm").string())) + " (pid " + pid + ")");
      }
    }
  }
  return holders;
}

// Builds one sentence from all the pairs, for example "A (pid 12) has /dev/i2c-1, B (pid 30) has
// /dev/mem open". A process with two devices is named once for each.
Check check_holders(const std::map<std::string, std::set<std::string>> &holders) {
  if (holders.empty()) return {"other users", Outcome::ok, "no other process has the module's devices open"};
  std::string detail;
  for (const auto &[device, processes] : holders) {
    for (const std::string &process : processes) {
      if (!detail.empty()) detail += ", ";
      detail += process;
      detail += " has ";
      detail += device;
    }
  }
  return {"other users", Outcome::fail,
          detail + " open: stop it first (the demo's service: sudo systemctl stop touch-paint)"};
}

}  // namespace

Checks check_tree(const std::string &root, const Identity &who) {
  const Tree tree{root, who};
  // Collected before the checks because check_touch needs to know whether the bus is in use; the
  // same list is reported at the end.
  const auto holders = device_holders(tree);
  Checks checks;
  checks.push_back(check_spi(tree));
  checks.push_back(check_i2c(tree));
  // checks.back() has to be the I2C result, so nothing may be added between the line above and
  // this one. The reference is used up before push_back can move the elements.
  checks.push_back(check_touch(tree, checks.back(), holders.count(kI2cDevice) != 0));
  checks.push_back(check_gpio(tree));
  checks.push_back(check_wiringpi(tree));
  checks.push_back(check_bufsiz(tree));
  checks.push_back(check_spi_clock(tree));
  checks.push_back(check_holders(holders));
  return checks;
}

}  // namespace doctor
