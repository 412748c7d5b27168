// lcd-panel-firmware: writes the init-command firmware that the kernel's MIPI DBI panel driver
// needs for this module, prints the config.txt lines that go with it, and checks such files.
#include "DEV_Config.h"
#include "bounded_read.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "panel_firmware.h"
#include "strict_number.h"
#include "whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char *kProgram = "lcd-panel-firmware";
constexpr int kExitFailure = 1;
// The whole name at rotation 0; other rotations append the angle, as in touchlcd-90, so their
// files can share a folder.
constexpr const char *kDefaultName = "touchlcd";
constexpr const char *kFirmwareDir = "/lib/firmware";
// A file larger than this is not a panel firmware; it is refused before being read whole.
constexpr size_t kMaxCheckBytes = 1 << 20;
// Larger numbers are refused as they are read; the geometry table decides among the rest.
constexpr int64_t kMaxRotation = 360;

// The rotations, default names and limit of 35 repeat what generate() and panel_firmware hold as
// code and constants, so a change there needs this text changed too.
constexpr const char *kUsage =
    "Usage: lcd-panel-firmware [--rotate DEGREES] [--name NAME] [--output PATH]\n"
    "       lcd-panel-firmware --check FILE\n"
    "\n"
    "Writes the firmware file of the kernel's panel-mipi-dbi driver for the 172 x 320 JD9853 module\n"
    "and prints the /boot/firmware/config.txt lines that load it.\n"
    "\n"
    "  --rotate DEGREES  0 (portrait, the default), 90, 180 or 270; the picture turns clockwise\n"
    "  --name NAME       the panel's compatible string and the file's name, NAME.bin (default\n"
    "                    touchlcd at rotation 0, touchlcd-DEGREES otherwise); letters, digits,\n"
    "                    '-', '_' and '.', at most 35 characters\n"
    "  --output PATH     the file to write, or a folder to write NAME.bin in (default: NAME.bin here);\n"
    "                    the kernel loads /lib/firmware/NAME.bin, so a file's name is the NAME\n"
    "                    (it must end in .bin and agree with --name)\n"
    "  --check FILE      reads FILE as the kernel does and says what it holds or what is wrong\n"
    "  --help            this text\n"
    "\n"
    "The file is written beside its final name and renamed into place, so a failed run leaves no\n"
    "half-written firmware. Exit status: 0 success, 1 failure (unwritable path, bad file), 2 usage.\n";

int usage_error(const std::string &message) { return host_io::usage_error(kProgram, message); }

// The error_code overload does not throw: a missing or unreadable path simply counts as no
// directory.
bool is_directory(const std::string &path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

// A character device or a pipe (/dev/stdout, a FIFO): written straight, its name is no file name.
bool is_device(const std::string &path) {
  // stat() follows symbolic links, so a link such as /dev/stdout is judged by what it points to.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

// Takes the same Geometry that build() used, so the size and offsets printed here match the
// address mode in the file; mixing rotations would shift or turn the picture. The doubled
// backslash prints as \0, which separates two compatible strings. The panel's name comes first, as
// the driver names its firmware after it.
void print_config(const panel_firmware::Geometry &g, const std::string &name) {
  std::printf(
      "# /boot/firmware/config.txt, rotation %u; the firmware goes in %s/%s.bin\n"
      "dtoverlay=mipi-dbi-spi,spi0-0,speed=%ld\n"
      "dtparam=compatible=%s\\0panel-mipi-dbi-spi\n"
      "dtparam=width=%u,height=%u,x-offset=%u,y-offset=%u\n"
      "dtparam=write-only,reset-gpio=%d,dc-gpio=%d\n"
      "dtparam=backlight-gpio=%d\n",
      g.rotation, kFirmwareDir, name.c_str(), static_cast<long>(DEV_SPI_CLOCK_HZ), name.c_str(), g.width, g.height,
      g.x_offset, g.y_offset, static_cast<int>(PIN_DISPLAY_RESET), static_cast<int>(PIN_DISPLAY_DC),
      static_cast<int>(PIN_BACKLIGHT));
}

// The bytes go through parse(), and the summary is printed only when that reports no error.
// Warnings go to standard error and leave the exit status at 0, since the kernel would still take
// such a file.
int check(const std::string &path) {
  std::string text, error;
  // The bound holds for a device or a pipe too, whose size says nothing.
  const host_io::ReadResult read = host_io::read_bounded(path, kMaxCheckBytes, &text, &error);
  if (read == host_io::ReadResult::kTooLong) {
    std::fprintf(stderr, "%s: %s is larger than 1 MiB: not a panel firmware file\n", kProgram,
                 host_io::shown(path).c_str());
    return kExitFailure;
  }
  if (read != host_io::ReadResult::kRead) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, host_io::shown(path).c_str(), error.c_str());
    return kExitFailure;
  }
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  const panel_firmware::Parsed parsed = panel_firmware::parse(bytes);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s %s\n", kProgram, host_io::shown(path).c_str(), parsed.error.c_str());
    return kExitFailure;
  }
  std::printf("%s: %s\n", host_io::shown(path).c_str(), panel_firmware::summary(parsed).c_str());
  for (const std::string &warning : panel_firmware::warnings(parsed)) {
    std::fprintf(stderr, "%s: warning: %s %s\n", kProgram, host_io::shown(path).c_str(), warning.c_str());
  }
  return 0;
}

// Expects a rotation that main() has already checked, as the geometry is dereferenced without a
// null test. An empty name or output means the option was not given. The name checks run before
// the write, so a usage error leaves no file.
int generate(int64_t rotation, std::string name, const std::string &output) {
  const panel_firmware::Geometry *geometry = panel_firmware::geometry_for(rotation);
  // The kernel asks for <compatible>.bin: a file named otherwise would never be loaded, so a named
  // output file gives the name, and a --name that disagrees with it is refused.
  const std::string file = std::filesystem::path(output).filename().string();
  // A path ending in a slash whose folder does not exist counts as a named file with an empty file
  // part, and so fails the .bin test.
  const bool named_file = !output.empty() && !is_directory(output) && !is_device(output);
  if (named_file && !file.ends_with(".bin")) {
    return usage_error("--output " + host_io::quoted(output) + " must end in .bin: the kernel loads the firmware as NAME.bin");
  }
  const bool name_given = !name.empty();
  // The .bin test above guarantees the four characters cut off here: out/desk.bin gives desk. A
  // bare .bin gives an empty name, which name_problem() then refuses.
  if (named_file && !name_given) name = file.substr(0, file.size() - 4);
  if (!named_file && !name_given) name = rotation == 0 ? kDefaultName : std::string(kDefaultName) + "-" + std::to_string(rotation);
  // Names taken from the output file are checked like given ones: "my panel.bin" ends correctly
  // but holds a space.
  if (const std::string problem = panel_firmware::name_problem(name); !problem.empty()) {
    return usage_error(std::string("the kernel cannot load a firmware named \"") + host_io::shown(name) +
                       "\": the name " + problem);
  }
  if (named_file && name_given && name + ".bin" != file) {
    return usage_error("--name " + host_io::quoted(name) + " and --output " + host_io::quoted(output) +
                       " disagree: the kernel would look for " + host_io::quoted(name + ".bin"));
  }
  std::string path = output.empty() ? name + ".bin" : output;
  // For an output that is a folder: out at rotation 90 becomes out/touchlcd-90.bin. A device keeps
  // its path as given.
  if (is_directory(path)) path += "/" + name + ".bin";
  const std::vector<uint8_t> bytes = panel_firmware::build(*geometry);
  std::string error;
  if (!host_io::write_whole_file(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
                                 &error)) {
    // Root gets no hint, as sudo would not change the result.
    const char *hint = geteuid() != 0 ? " (choose a writable --output, or run with sudo)" : "";
    std::fprintf(stderr, "%s: %s: %s%s\n", kProgram, host_io::shown(path).c_str(), error.c_str(), hint);
    return kExitFailure;
  }
  std::fprintf(stderr, "%s: wrote %s\n", kProgram, host_io::shown(path).c_str());
  print_config(*geometry, name);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  int64_t rotation = 0;
  bool rotation_given = false;
  std::string name;
  bool name_given = false;
  std::string output;
  std::string check_path;
  bool checking = false;
  // Makes an option handler that stores the value and also notes that the option was seen, so an
  // empty --name differs from no --name. The handler holds copies of the pointers, so the
  // variables must outlive the parsing. The empty string it returns means the value is accepted.
  const auto kept = [](std::string *target, bool *given) {
    return [=](const std::string &value) {
      *target = value;
      *given = true;
      return std::string();
    };
  };
  const host_io::CommandLine line = host_io::parse_command_line(kProgram, kUsage, argc, argv, {
      {"--rotate", 0, true,
       [&](const std::string &value) {
         rotation_given = true;
         // The geometry table is asked only if the number parses. 45 parses but has no row, so it
         // is refused here and generate() can rely on a match.
         const bool known = host_io::parse_whole(value, 0, kMaxRotation, &rotation) &&
                            panel_firmware::geometry_for(rotation) != nullptr;
         return known ? std::string() : host_io::takes("0, 90, 180 or 270", value);
       }},
      {"--name", 0, true, kept(&name, &name_given)},
      {"--output", 'o', true, host_io::text_into(&output)},
      {"--check", 0, true, kept(&check_path, &checking)},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) return usage_error("unexpected argument " + host_io::quoted(line.operands.front()));
  if (checking) {
    // rotation_given is needed because --rotate 0 leaves rotation at its default value.
    if (name_given || !output.empty() || rotation_given) return usage_error("--check takes no other option");
    return check(check_path);
  }
  // Caught here because generate() would take the empty name for an option not given and choose a
  // name itself.
  if (name_given && name.empty()) return usage_error("the kernel cannot load a firmware named \"\": the name is empty");
  return generate(rotation, name, output);
}
