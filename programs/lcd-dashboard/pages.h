// A page laid out as widgets (texts in boxes, gauges, bars and a graph) from a reading, then drawn
// on the current canvas. Layout and drawing are apart so that a test can find where each value went.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "config.h"
#include "sources.h"

namespace dashboard {

enum class WidgetKind { Text, Gauge, Bar, Graph };

struct Widget {
  WidgetKind kind = WidgetKind::Text;
  std::string name;      // what it shows: "time", "cpu", "cpu.2", "eth0.rx", ...
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Text
  std::string text;
  const uFONT* font = nullptr;
  uint16_t fg = 0, bg = 0;
  TEXT_ALIGN align = TEXT_ALIGN_LEFT;
  // Gauge (a ring filling the box, from start_deg clockwise through sweep_deg), bar and graph:
  // values 0 to 1
  std::optional<double> value;
  std::vector<double> history;
  uint16_t track = 0;
  double start_deg = 0, sweep_deg = 360;  // a gauge's ring
};

// The values kept from one second to the next: the last reading and the CPU history.
struct History {
  std::deque<double> cpu;  // the newest last, at most kHistoryLength
};
constexpr size_t kHistoryLength = 60;

constexpr const char* kMissing = "-";

std::vector<Widget> layout(Page page, const Config& config, const Reading& reading, const History& history,
                           std::time_t now, int32_t width, int32_t height);
void draw(const std::vector<Widget>& widgets, uint16_t background);
// One widget of a kind, as draw() draws it (the tests draw references with it).
void draw_gauge(const Widget& w);

// Value texts as the pages show them (kMissing when unknown).
std::string percent_text(std::optional<double> fraction);
std::string bytes_text(double bytes);
std::string rate_text(std::optional<double> bytes_per_second);
std::string uptime_text(std::optional<double> seconds);
std::string temperature_text(std::optional<double> celsius);

}  // namespace dashboard
