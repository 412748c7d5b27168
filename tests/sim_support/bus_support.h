// Views of the simulated module's recorder shared by the board, driver and demo suites.
#pragma once

#include "DEV_Config.h"
#include "lcd_sim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bus_test {

// One SPI transfer as the display saw it: data/command level and bytes.
struct Transfer {
  bool dc = false;
  std::vector<uint8_t> bytes;
  bool operator==(const Transfer&) const = default;
};

inline void PrintTo(const Transfer& t, std::ostream* os) {
  *os << (t.dc ? "data" : "cmd ");
  char hex[4];
  for (size_t i = 0; i < t.bytes.size() && i < 8; ++i) {
    std::snprintf(hex, sizeof hex, " %02X", t.bytes[i]);
    *os << hex;
  }
  if (t.bytes.size() > 8) *os << " ... (" << t.bytes.size() << " bytes)";
}

inline Transfer cmd(uint8_t c) { return {false, {c}}; }
inline Transfer data(std::vector<uint8_t> bytes) { return {true, std::move(bytes)}; }

inline std::vector<lcd_sim::Event> of_kind(lcd_sim::EventKind kind) {
  std::vector<lcd_sim::Event> out;
  for (lcd_sim::Event& e : lcd_sim::events()) {
    if (e.kind == kind) out.push_back(std::move(e));
  }
  return out;
}

inline std::vector<Transfer> spi_transfers() {
  std::vector<Transfer> out;
  for (lcd_sim::Event& e : of_kind(lcd_sim::EventKind::Spi)) out.push_back({e.dc, std::move(e.bytes)});
  return out;
}

inline size_t bus_event_count() {
  size_t n = 0;
  for (const lcd_sim::Event& e : lcd_sim::events()) n += lcd_sim::is_bus_traffic(e);
  return n;
}

// Texts of the errors the module recorded (refused transfers, bytes the controller could not take).
inline std::vector<std::string> recorded_errors() {
  std::vector<std::string> out;
  for (const lcd_sim::Event& e : of_kind(lcd_sim::EventKind::Error)) out.push_back(e.text);
  return out;
}

// A module power-cycled and brought up by DEV_ModuleInit (its start-up lines kept off the test's
// output), with the recorder emptied. Returns DEV_ModuleInit's result.
inline uint8_t fresh_board() {
  lcd_sim::reset();
  testing::internal::CaptureStdout();
  const uint8_t result = DEV_ModuleInit();
  testing::internal::GetCapturedStdout();
  lcd_sim::clear_events();
  return result;
}

// The ways the next register read fails (its write is the next transfer, its read the one after).
struct FailedRead {
  const char* name;
  lcd_sim::Faults faults;
};
inline const FailedRead kFailedReads[] = {
    {"register write not acknowledged", {.i2c_nack_at = 1}},
    {"read not acknowledged", {.i2c_nack_at = 2}},
    {"read cut short (half the bytes)", {.i2c_short_at = 2}},
};

}  // namespace bus_test
