/*
 * Holds the module's supported geometries, turns one into firmware bytes, and turns such bytes
 * back into commands. build() and parse() share one layout: a 15-byte magic, a version byte, then
 * records of command, parameter count and parameters, where command 0x00 with one parameter is a
 * delay. summary() and warnings() work on the result of parse(), whose error must be looked at
 * first, as the commands stop short at a fault. Problems come back as phrases for the caller to
 * put after a file name or "the name".
 */
#include "panel_firmware.h"

#include "message_text.h"

#include "jd9853_init_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

namespace panel_firmware {
namespace {

// Eight characters are given for 15 elements, so the other seven are zero, and comparing the whole
// array checks them too.
constexpr std::array<uint8_t, kMagicBytes> kMagic = {'M', 'I', 'P', 'I', ' ', 'D', 'B', 'I'};

// Row order, column order and row/column exchange: the scan bits a rotation sets; the others
// (colour order) stay as the initialisation sequence has them.
constexpr uint8_t kScanBits = 0xE0;

// The visible panel is controller columns 34 to 205 and rows 0 to 319 of a 320 x 480 memory. Each
// rotation turns the frame as the canvas does (a frame pixel lands where Paint_SetPixel at that
// rotation would put it), and the offsets bring the mirrored axes back onto the visible window.
constexpr Geometry kGeometries[] = {
    {0, 0x00, 172, 320, 34, 0},
    {90, 0x60, 320, 172, 0, 114},
    {180, 0xC0, 172, 320, 114, 160},
    {270, 0xA0, 320, 172, 160, 34},
};

// A delay record carries its time in one byte.
constexpr uint8_t kMaxDelayMs = 255;
// COLMOD's low three bits: the interface's bits per pixel, 0x5 for 16.
constexpr uint8_t kPixelFormatBits = 0x07;
constexpr uint8_t kPixelFormat16 = 0x05;

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

// Compares without narrowing the argument, so 65626 does not pass for 90. The pointer leads into a
// constant table and stays valid for the whole run.
const Geometry *geometry_for(long rotation) {
  for (const Geometry &g : kGeometries) {
    if (g.rotation == rotation) return &g;
  }
  return nullptr;
}

std::vector<uint8_t> build(const Geometry &geometry) {
  std::vector<uint8_t> file(kMagic.begin(), kMagic.end());
  file.push_back(kVersion);
  size_t steps = 0;
  const jd9853_init_step_t *sequence = jd9853_init_sequence(&steps);
  for (const jd9853_init_step_t &step : std::span(sequence, steps)) {
    file.push_back(step.cmd);
    file.push_back(step.count);
    file.insert(file.end(), step.params, step.params + step.count);
    // The count of 1 makes file.back() the parameter just appended and not the count byte. At
    // rotation 90 a parameter of 0x08 would become 0x68: the low five bits stay and 0x60 sets the
    // scan order.
    if (step.cmd == JD9853_DCS_SET_ADDRESS_MODE && step.count == 1) {
      file.back() = static_cast<uint8_t>((step.params[0] & ~kScanBits) | geometry.address_mode);
    }
    // A wait of 600 ms becomes delays of 255, 255 and 90; a wait of 0 adds none.
    for (unsigned left = step.wait_ms; left != 0;) {
      const auto ms = static_cast<uint8_t>(std::min<unsigned>(left, kMaxDelayMs));
      file.insert(file.end(), {kDelayCommand, 1, ms});
      left -= ms;
    }
  }
  return file;
}

Parsed parse(const std::vector<uint8_t> &file) {
  Parsed out;
  // Goes first, as the magic and version reads below rely on these 18 bytes.
  if (file.size() < kMinFileBytes) {
    out.error = std::string("is ") + std::to_string(file.size()) + " bytes long; a firmware file has at least " +
                std::to_string(kMinFileBytes) + " (the 16-byte header and one command)";
    return out;
  }
  if (!std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
    out.error = "does not start with the magic \"MIPI DBI\" and seven zero bytes";
    return out;
  }
  if (file[kMagicBytes] != kVersion) {
    out.error = std::string("has format version ") + std::to_string(file[kMagicBytes]) + "; the kernel reads version 1";
    return out;
  }
  for (size_t i = kHeaderBytes; i < file.size();) {
    // Must come before file[i + 1] is read, which would otherwise lie past the end.
    if (i + 1 == file.size()) {
      out.error = std::string("ends with a stray byte ") + hex(file[i]) + " at offset " + std::to_string(i) +
                  ": a command without its parameter count";
      return out;
    }
    const size_t count = file[i + 1];
    // A record may finish exactly at the end of the file. In a 20-byte file, a command at offset
    // 16 with a count of 3 needs 21 bytes and is refused, with 2 bytes following.
    if (i + 2 + count > file.size()) {
      out.error = std::string("command ") + hex(file[i]) + " at offset " + std::to_string(i) + " has " +
                  std::to_string(count) + " parameters, but only " + std::to_string(file.size() - i - 2) +
                  " bytes follow";
      return out;
    }
    const auto first = file.begin() + static_cast<std::ptrdiff_t>(i + 2);
    out.commands.push_back({file[i], std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(count)), i});
    i += 2 + count;
  }
  return out;
}

// Delays add up and also count as commands; if an address mode or pixel format repeats, the last
// one is shown.
std::string summary(const Parsed &parsed) {
  unsigned delay_ms = 0;
  std::string mode = "no address mode";
  std::string format = "no pixel format";
  for (const Command &c : parsed.commands) {
    if (c.cmd == kDelayCommand && c.params.size() == 1) delay_ms += c.params[0];
    if (c.cmd == JD9853_DCS_SET_ADDRESS_MODE && c.params.size() == 1) {
      mode = std::string("address mode ") + hex(c.params[0]);
      bool known = false;
      for (const Geometry &g : kGeometries) {
        // Only the scan bits are compared: 0x68 gives 0x60, which is rotation 90.
        if ((c.params[0] & kScanBits) == g.address_mode) {
          mode += std::string(" (rotation ") + std::to_string(g.rotation) + " on this module)";
          known = true;
        }
      }
      if (!known) mode += " (none of this module's rotations)";
    }
    if (c.cmd == JD9853_DCS_SET_PIXEL_FORMAT && c.params.size() == 1)
      format = std::string("pixel format ") + hex(c.params[0]);
  }
  return std::to_string(parsed.commands.size()) + " commands, " + std::to_string(delay_ms) + " ms of delays, " + mode +
         ", " + format;
}

std::vector<std::string> warnings(const Parsed &parsed) {
  std::vector<std::string> out;
  bool mode = false;
  bool format = false;
  for (const Command &c : parsed.commands) {
    mode = mode || c.cmd == JD9853_DCS_SET_ADDRESS_MODE;
    if (c.cmd == JD9853_DCS_SET_PIXEL_FORMAT) {
      // Set even for a wrong format, so that one fault does not also bring the warning about a
      // missing format.
      format = true;
      // The size is tested first, so params[0] is read only when it exists. 0x55 and 0x05 both
      // pass, 0x66 does not.
      if (c.params.size() != 1 || (c.params[0] & kPixelFormatBits) != kPixelFormat16) {
        out.push_back(std::string("sets a pixel format other than 16 bits at offset ") + std::to_string(c.offset) +
                      "; the driver sends RGB565");
      }
    }
    if (c.cmd == kDelayCommand && c.params.size() != 1) {
      out.push_back(std::string("has command 0x00 with ") + std::to_string(c.params.size()) + " parameters at offset " +
                    std::to_string(c.offset) + ": the kernel sends it to the panel instead of waiting");
    }
  }
  if (!mode) out.emplace_back("sets no address mode (0x36), and the driver does not either");
  if (!format) out.emplace_back("sets no pixel format (0x3A), and the driver does not either");
  return out;
}

// Reports the first problem found. The empty test has to precede front(), which needs at least one
// character.
std::string name_problem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameLength) {
    return std::string("is ") + std::to_string(name.size()) + " characters long; the kernel takes at most " +
           std::to_string(kMaxNameLength);
  }
  if (name.front() == '.' || name.front() == '-') return "starts with " + host_io::quoted(name.substr(0, 1));
  // Letters, digits, '-', '_' and '.': a file name in /lib/firmware that also passes through a
  // config.txt parameter, where ',' separates parameters and '\' starts an escape.
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (plain) continue;
    // The whole character, not its first byte: a UTF-8 lead byte and the continuation bytes after it.
    size_t end = i + 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    // An accented letter of two bytes in UTF-8 is quoted with both, so the message shows the
    // letter and not half of it.
    return "holds " + host_io::quoted(name.substr(i, end - i)) + "; use letters, digits, '-', '_' and '.'";
  }
  return {};
}

}  // namespace panel_firmware
