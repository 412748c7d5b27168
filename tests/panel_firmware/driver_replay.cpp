/*
 * Sends a firmware file's commands and one frame to the simulated module through wiringPi, then
 * compares what the module holds with a canvas. read_commands yields the list that replay plays
 * after resetting the simulator. The two pixel counters only read the simulator's state, so they
 * belong after a replay or another feed of transfers, and pixels_unlike_canvas needs the same
 * frame function that was sent.
 */
#include "driver_replay.h"

#include "GUI_Paint.h"
#include "jd9853.h"
#include "lcd_sim.h"

#include <wiringPi.h>
#include <wiringPiSPI.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace replay {
namespace {

constexpr int kResetPin = 27;
constexpr int kDcPin = 25;
constexpr int kBacklightPin = 18;
constexpr int kSpiHz = 40000000;
// spidev refuses a transfer larger than its buffer, 4096 bytes by default.
constexpr size_t kSpiChunk = 4096;
constexpr unsigned kAfterResetMs = 120;
constexpr size_t kHeaderBytes = 16;
constexpr uint8_t kSetColumnAddress = 0x2A;
constexpr uint8_t kSetPageAddress = 0x2B;
constexpr uint8_t kWriteMemoryStart = 0x2C;

// Takes its own copy because wiringPiSPIDataRW overwrites the buffer with the bytes it reads. The
// data/command level holds for all chunks: 10000 bytes go as 4096, 4096 and 1808.
void send(bool dc, std::vector<uint8_t> bytes) {
  digitalWrite(kDcPin, dc ? HIGH : LOW);
  for (size_t at = 0; at < bytes.size(); at += kSpiChunk) {
    const size_t n = std::min(kSpiChunk, bytes.size() - at);
    wiringPiSPIDataRW(0, bytes.data() + at, static_cast<int>(n));
  }
}

void address(uint8_t cmd, unsigned start, unsigned end) {
  send(false, {cmd});
  send(true, {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start), static_cast<uint8_t>(end >> 8),
              static_cast<uint8_t>(end)});
}

void fault(const std::string &what) { std::fprintf(stderr, "firmware file: %s\n", what.c_str()); }

}  // namespace

std::vector<Command> read_commands(const std::vector<uint8_t> &file) {
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  const std::string magic("MIPI DBI\0\0\0\0\0\0\0\1", kHeaderBytes);
  std::vector<Command> out;
  if (file.size() < kHeaderBytes || std::string(file.begin(), file.begin() + kHeaderBytes) != magic) {
    fault("no header");
    return out;
  }
  size_t i = kHeaderBytes;
  // A record is command, parameter count, parameters. The first test guards the read of the count;
  // a record cut short ends the loop and is reported below, with the earlier commands still
  // returned.
  while (i + 2 <= file.size() && i + 2 + file[i + 1] <= file.size()) {
    const auto first = file.begin() + static_cast<std::ptrdiff_t>(i + 2);
    out.push_back({file[i], {first, first + file[i + 1]}});
    i += 2u + file[i + 1];
  }
  if (i != file.size()) fault("bytes left over at offset " + std::to_string(i));
  return out;
}

uint16_t test_picture(unsigned x, unsigned y) {
  // Unequal factors make swapped axes show: (1, 0) gives 0x53B9, (0, 1) gives 0x599B.
  return static_cast<uint16_t>((x * 0x9E3u + y * 0x3C1u + x * y) ^ 0x5A5A);
}

int pixels_unlike_canvas(long rotation, const Frame &frame) {
  static uint16_t canvas[JD9853_WIDTH * JD9853_HEIGHT];
  Paint_NewImage(canvas, JD9853_WIDTH, JD9853_HEIGHT, static_cast<uint16_t>(rotation), 0, 16);
  for (unsigned y = 0; y < Paint.Height; ++y) {
    for (unsigned x = 0; x < Paint.Width; ++x) Paint_SetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), frame(x, y));
  }
  int wrong = 0;
  for (int y = 0; y < JD9853_HEIGHT; ++y) {
    // Canvas cells hold the bytes swapped: 0x07E0 is stored as 0xE007.
    for (int x = 0; x < JD9853_WIDTH; ++x) wrong += lcd_sim::panel_pixel(x, y) != swap_uint16(canvas[y * JD9853_WIDTH + x]);
  }
  return wrong;
}

int pixels_outside_panel() {
  int outside = 0;
  for (int row = 0; row < lcd_sim::kMemoryRows; ++row) {
    for (int column = 0; column < lcd_sim::kMemoryColumns; ++column) {
      const bool visible = column >= lcd_sim::kPanelFirstColumn &&
                           column < lcd_sim::kPanelFirstColumn + lcd_sim::kPanelColumns && row < lcd_sim::kPanelRows;
      outside += !visible && lcd_sim::memory_pixel(column, row) != 0;
    }
  }
  return outside;
}

bool replay(const std::vector<Command> &commands, const panel_firmware::Geometry &g, const Frame &frame) {
  lcd_sim::reset();
  if (wiringPiSetupGpio() != 0) return false;
  for (const int pin : {kResetPin, kDcPin, kBacklightPin}) pinMode(pin, OUTPUT);
  digitalWrite(kBacklightPin, HIGH);
  if (wiringPiSPISetup(0, kSpiHz) < 0) return false;
  digitalWrite(kResetPin, HIGH);
  digitalWrite(kResetPin, LOW);
  digitalWrite(kResetPin, HIGH);
  delay(kAfterResetMs);
  for (const Command &c : commands) {
    // A delay entry is waited out, never sent; with any other parameter count it goes out as a
    // command.
    if (c.cmd == panel_firmware::kDelayCommand && c.params.size() == 1) {
      delay(c.params[0]);
      continue;
    }
    send(false, {c.cmd});
    if (!c.params.empty()) send(true, c.params);
  }
  // End addresses are inclusive: offset 34 and width 172 give 34 to 205.
  address(kSetColumnAddress, g.x_offset, g.x_offset + g.width - 1u);
  address(kSetPageAddress, g.y_offset, g.y_offset + g.height - 1u);
  send(false, {kWriteMemoryStart});
  std::vector<uint8_t> pixels;
  pixels.reserve(size_t{g.width} * g.height * 2);
  for (unsigned y = 0; y < g.height; ++y) {
    for (unsigned x = 0; x < g.width; ++x) {
      const uint16_t c = frame(x, y);
      pixels.push_back(static_cast<uint8_t>(c >> 8));
      pixels.push_back(static_cast<uint8_t>(c));
    }
  }
  send(true, pixels);
  return true;
}

}  // namespace replay
