// The kernel panel test's host side. `frame` writes the picture the virtual machine puts into a
// panel's framebuffer; `check` reads what the kernel's MIPI DBI driver sent to that panel (the test
// bus's log: line changes and SPI transfers with their times), compares the commands with the
// firmware file, and replays the capture on the simulated module, which must then show the picture
// upright and whole, as the canvas at the same rotation draws it.
//   kernel_capture_replay frame ROTATION OUT.raw
//   kernel_capture_replay check ROTATION CHIP_SELECT LOG FIRMWARE.bin
// Exit status: 0 when every check passed, 1 when one failed (a line for each), 2 for a usage error.
#include "driver_replay.h"
#include "lcd_sim.h"
#include "panel_firmware.h"

#include <wiringPi.h>
#include <wiringPiSPI.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kResetPin = 27;
constexpr int kDcPin = 25;
constexpr int kBacklightPin = 18;
constexpr int kSpiHz = 40000000;
constexpr unsigned kLinesPerPanel = 3;  // reset, data/command, backlight
constexpr uint8_t kSoftReset = 0x01;
constexpr uint8_t kSetColumnAddress = 0x2A;
constexpr uint8_t kWriteMemoryStart = 0x2C;
constexpr size_t kFastTransferBytes = 64;
constexpr uint64_t kResetToCommandUs = 120000;
constexpr int kLargestTransfer = 4 << 20;  // a whole frame and more

struct Record {
  char kind;  // 'G' line change, 'S' transfer written, 'R' read
  uint64_t us;
  unsigned line;  // G: 0 reset, 1 data/command, 2 backlight
  int value;
  unsigned speed;
  std::vector<uint8_t> bytes;
};

int failures = 0;
void fail(const std::string &what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

std::vector<uint8_t> hex_bytes(const std::string &hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The records of one chip select, in the log's order.
std::vector<Record> read_log(const std::string &path, unsigned chip_select) {
  std::ifstream in(path);
  std::vector<Record> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Record r{};
    fields >> r.kind >> r.us;
    if (r.kind == 'G') {
      unsigned line_number = 0;
      fields >> line_number >> r.value;
      if (line_number / kLinesPerPanel != chip_select) continue;
      r.line = line_number % kLinesPerPanel;
    } else if (r.kind == 'S' || r.kind == 'R') {
      unsigned cs = 0;
      size_t count = 0;
      fields >> cs >> r.speed;
      if (r.kind == 'S') {
        std::string hex;
        fields >> count >> hex;
        r.bytes = hex_bytes(hex);
        if (r.bytes.size() != count) fail("a transfer of " + std::to_string(count) + " bytes logged with " + std::to_string(r.bytes.size()));
      }
      if (cs != chip_select) continue;
    } else {
      fail("log line \"" + line.substr(0, 40) + "\"");
      continue;
    }
    out.push_back(std::move(r));
  }
  return out;
}

struct Sent {
  uint8_t cmd;
  std::vector<uint8_t> params;
  uint64_t start_us, end_us;
};

// Commands as the controller takes them: a byte with data/command low, then the data bytes.
std::vector<Sent> commands_of(const std::vector<Record> &log) {
  std::vector<Sent> out;
  int dc = 0;
  for (const Record &r : log) {
    if (r.kind == 'G' && r.line == 1) dc = r.value;
    if (r.kind != 'S' || r.bytes.empty()) continue;
    if (dc == 0) {
      for (const uint8_t b : r.bytes) out.push_back({b, {}, r.us, r.us});
    } else if (!out.empty()) {
      out.back().params.insert(out.back().params.end(), r.bytes.begin(), r.bytes.end());
      out.back().end_us = r.us;
    }
  }
  return out;
}

std::string hex(const std::vector<uint8_t> &bytes) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) {
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    out += (i ? " " : "") + std::string(b);
  }
  return out + (bytes.size() > 8 ? " ..." : "");
}

// The first initialisation after the driver's reset: SWRESET, then the file's commands, then the
// first frame's column address. Waits in the file must be kept at least as long.
void check_sequence(const std::vector<Sent> &sent, const panel_firmware::Parsed &file) {
  size_t at = 0;
  while (at < sent.size() && sent[at].cmd != kSoftReset) ++at;
  if (at == sent.size()) return fail("no SWRESET (0x01) was sent");
  size_t i = at + 1;
  uint64_t wait_from = sent[at].end_us;
  unsigned wait_ms = 5;  // the controller's own rule after SWRESET
  for (const panel_firmware::Command &c : file.commands) {
    if (c.cmd == 0x00 && c.params.size() == 1) {
      wait_ms += c.params[0];
      continue;
    }
    if (i == sent.size()) return fail("the capture ends before command " + hex({c.cmd}) + " of the file");
    if (sent[i].cmd != c.cmd || sent[i].params != c.params) {
      return fail("command " + std::to_string(i - at) + " after SWRESET is " + hex({sent[i].cmd}) + " (" +
                  hex(sent[i].params) + "), the file's is " + hex({c.cmd}) + " (" + hex(c.params) + ")");
    }
    if (wait_ms > 0 && sent[i].start_us < wait_from + wait_ms * 1000ull) {
      fail("command " + hex({c.cmd}) + " came " + std::to_string((sent[i].start_us - wait_from) / 1000) +
           " ms after the one before, the file waits " + std::to_string(wait_ms) + " ms");
    }
    wait_from = sent[i].end_us;
    wait_ms = 0;
    ++i;
  }
  if (i == sent.size() || sent[i].cmd != kSetColumnAddress) fail("the file's commands are not followed by a frame");
}

void check_lines(const std::vector<Record> &log, const std::vector<Sent> &sent) {
  uint64_t reset_high = 0, last_reset = 0;
  bool pulsed = false;
  for (const Record &r : log) {
    if (r.kind == 'R') fail("the driver read from the panel, which has no MISO line (write-only)");
    if (r.kind == 'S' && r.speed > kSpiHz) fail("a transfer at " + std::to_string(r.speed) + " Hz");
    if (r.kind != 'G' || r.line != 0) continue;
    if (r.value == 0) pulsed = true, last_reset = r.us;
    if (r.value == 1 && pulsed && reset_high == 0) reset_high = r.us;
  }
  if (!pulsed || reset_high == 0) return fail("no reset pulse on the reset line");
  uint64_t first_frame = 0;
  bool initialised = false;
  for (const Sent &s : sent) {
    if (s.cmd == kSoftReset && !initialised && s.start_us < reset_high + kResetToCommandUs) {
      fail("SWRESET within 120 ms of the reset pulse");
    }
    initialised = initialised || s.cmd == kSoftReset;
    if (initialised && s.cmd == kWriteMemoryStart) {
      first_frame = s.end_us;
      break;
    }
  }
  // The panel is enabled, shows its frame, blanks (backlight off), unblanks (reset, initialisation,
  // frame, backlight on).
  bool off_while_blank = false;
  int last = -1, changes = 0;
  uint64_t last_change = 0;
  for (const Record &r : log) {
    if (r.kind != 'G' || r.line != 2) continue;
    off_while_blank = off_while_blank || (r.value == 0 && r.us > first_frame && r.us < last_reset);
    last = r.value;
    last_change = r.us;
    ++changes;
  }
  if (!off_while_blank) fail("the backlight stayed on while the framebuffer was blanked");
  if (last != 1 || last_change < last_reset) fail("the backlight is not on after the framebuffer unblanked");
  if (changes > 3) std::printf("  note: the backlight line also followed other framebuffers' blanking\n");
}

// Replays the capture on the simulated module, at the times it was sent, from the driver's last
// reset pulse: what the panel shows after its last enable. (Before its first enable the driver may
// already send a frame, into a controller not yet set up: it lands outside the visible panel or is
// overwritten, and says nothing about the enabled panel.)
void replay_capture(const std::vector<Record> &log) {
  lcd_sim::reset();
  // A kernel driver's transfers are not limited by spidev's buffer.
  lcd_sim::set_spidev_bufsiz(kLargestTransfer);
  if (wiringPiSetupGpio() != 0 || wiringPiSPISetup(0, kSpiHz) < 0) return fail("the simulated board did not start");
  const int pins[kLinesPerPanel] = {kResetPin, kDcPin, kBacklightPin};
  for (const int pin : pins) pinMode(pin, OUTPUT);
  size_t from = 0;
  int level[kLinesPerPanel] = {1, 0, 0};
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].kind == 'G' && log[i].line == 0 && log[i].value == 0) from = i;
  }
  for (size_t i = 0; i < from; ++i) {
    if (log[i].kind == 'G') level[log[i].line] = log[i].value;
  }
  for (unsigned line = 0; line < kLinesPerPanel; ++line) digitalWrite(pins[line], level[line]);
  const uint64_t start = log[from].us;
  unsigned now_ms = 0;
  for (size_t i = from; i < log.size(); ++i) {
    const Record &r = log[i];
    const auto due = static_cast<unsigned>((r.us - start) / 1000);
    if (due > now_ms) delay(due - now_ms);
    now_ms = due;
    if (r.kind == 'G') digitalWrite(pins[r.line], r.value);
    if (r.kind == 'S') {
      std::vector<uint8_t> bytes = r.bytes;
      wiringPiSPIDataRW(0, bytes.data(), static_cast<int>(bytes.size()));
    }
  }
}

// What the kernel did that a reader of the driver might not expect, said without failing.
void notes(const std::vector<Sent> &sent) {
  for (const Sent &s : sent) {
    if (s.cmd == kSoftReset) break;
    if (s.cmd == kWriteMemoryStart) {
      std::printf("  note: a frame was sent before the panel's first reset and initialisation\n");
      break;
    }
  }
  unsigned slow = 0;
  for (const Sent &s : sent) slow += s.params.size() <= kFastTransferBytes;
  std::printf("  note: %u commands and their short parameters went at the driver's command speed\n", slow);
}

void check_panel(long rotation) {
  const int wrong = replay::pixels_unlike_canvas(rotation, replay::test_picture);
  if (wrong != 0) {
    const lcd_sim::DisplayState st = lcd_sim::display_state();
    std::printf("  the simulated controller: %s, %s, display %s, inversion %s, pixel format 0x%02X, address mode 0x%02X\n",
                st.in_reset ? "in reset" : "out of reset", st.sleeping ? "asleep" : "awake", st.display_on ? "on" : "off",
                st.inverted ? "on" : "off", st.pixel_format, st.address_mode);
    for (const lcd_sim::Event &e : lcd_sim::events()) {
      if (e.kind == lcd_sim::EventKind::Error) std::printf("  the simulated module: %s\n", e.text.c_str());
    }
    fail(std::to_string(wrong) + " panel pixels differ from the picture turned by " + std::to_string(rotation));
  }
  const int outside = replay::pixels_outside_panel();
  if (outside != 0) fail(std::to_string(outside) + " pixels written outside the visible panel");
}

int usage() {
  std::fputs("usage: kernel_capture_replay frame ROTATION OUT.raw | check ROTATION CHIP_SELECT LOG FIRMWARE.bin\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) return usage();
  const std::string mode = argv[1];
  const long rotation = std::strtol(argv[2], nullptr, 10);
  const panel_firmware::Geometry *g = panel_firmware::geometry_for(rotation);
  if (g == nullptr) return usage();
  if (mode == "frame" && argc == 4) {
    // The framebuffer's format: RGB565 in the machine's (little-endian) order, rows unpadded.
    std::vector<uint8_t> raw;
    for (unsigned y = 0; y < g->height; ++y) {
      for (unsigned x = 0; x < g->width; ++x) {
        raw.push_back(static_cast<uint8_t>(replay::test_picture(x, y)));
        raw.push_back(static_cast<uint8_t>(replay::test_picture(x, y) >> 8));
      }
    }
    std::ofstream(argv[3], std::ios::binary).write(reinterpret_cast<const char *>(raw.data()), static_cast<std::streamsize>(raw.size()));
    return 0;
  }
  if (mode != "check" || argc != 6) return usage();
  const auto chip_select = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  std::ifstream in(argv[5], std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const panel_firmware::Parsed parsed = panel_firmware::parse(file);
  if (!parsed.error.empty()) fail(std::string(argv[5]) + ": " + parsed.error);
  const std::vector<Record> log = read_log(argv[4], chip_select);
  if (log.empty()) {
    fail("nothing was sent to chip select " + std::to_string(chip_select));
  } else {
    const std::vector<Sent> sent = commands_of(log);
    check_sequence(sent, parsed);
    check_lines(log, sent);
    notes(sent);
    replay_capture(log);
    check_panel(rotation);
  }
  std::printf("rotation %ld: %s\n", rotation, failures == 0 ? "the kernel's frame shows upright and whole" : "failed");
  return failures == 0 ? 0 : 1;
}
