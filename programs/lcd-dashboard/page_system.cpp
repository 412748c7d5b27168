// The system page: CPU, temperature, memory and disk gauges, a bar per core, the CPU history and
// the uptime.
#include "page_table.h"

#include <algorithm>

#include "GUI_DrawText.h"
#include "widgets.h"

namespace dashboard {
namespace {

// Fills the widget list from the top down: a grid of four dials, a row of core bars under it, and
// a history graph that takes the height left above the uptime line, which is fixed to the bottom
// edge. Sizes derive from the canvas and the small font, so both orientations share one path. A
// dial without a reading stays in place, with an empty value and kMissing as its text.
constexpr double kDialStartDeg = 135.0;  // gauges open at the bottom, like a dial
// Angles run clockwise from the right: 135 is the lower left, and 135 + 270 = 405, or 45, is the
// lower right, which leaves a gap of 90 degrees.
constexpr double kDialSweepDeg = 270.0;
constexpr double kTemperatureFullC = 100.0;
constexpr int32_t kBarHeight = 8;

}  // namespace

void system_page(const PageInput& in, std::vector<Widget>* out) {
  const Config& c = in.config;
  const Reading& r = in.reading;
  const History& h = in.history;
  const int32_t W = in.width, H = in.height;
  const Colors& k = c.colors;
  const int32_t cols = W > H ? 4 : 2;
  const int32_t cell = W / cols;
  const int32_t d = cell - 2 * kMargin;
  const int32_t small = c.fonts.small->line_height;
  const int32_t row_h = d + small + kMargin;

  // 65 degrees give 0.65; above 100 the dial stays full while the text still shows the real
  // figure.
  const std::optional<double> temp_fraction =
      r.temperature_c ? std::optional<double>(std::clamp(*r.temperature_c / kTemperatureFullC, 0.0, 1.0)) : std::nullopt;
  // read_all sets used and total together, so testing the total is enough to read both. Any other
  // source of a Reading has to keep that rule.
  const std::optional<double> mem = r.mem_total ? std::optional<double>(double(*r.mem_used) / double(*r.mem_total)) : std::nullopt;
  const std::optional<double> disk = r.disk_total ? std::optional<double>(double(*r.disk_used) / double(*r.disk_total)) : std::nullopt;
  const bool warm = r.temperature_c && *r.temperature_c >= c.warm_c;
  struct Dial {
    const char* name;
    std::optional<double> value;
    std::string shown, label;
    uint16_t color;
  };
  const Dial dials[] = {
      {"cpu", r.cpu_total, percent_text(r.cpu_total), "CPU", k.accent},
      {"temp", temp_fraction, temperature_text(r.temperature_c), "Temp", warm ? k.warning : k.accent},
      {"mem", mem, percent_text(mem), "RAM " + (r.mem_used ? bytes_text(double(*r.mem_used)) : std::string(kMissing)), k.accent},
      {"disk", disk, percent_text(disk), "Disk " + (r.disk_used ? bytes_text(double(*r.disk_used)) : std::string(kMissing)), k.accent},
  };
  for (int i = 0; i < 4; ++i) {
    const int32_t cx = (i % cols) * cell + kMargin, cy = (i / cols) * row_h + kMargin;
    Widget g = shape(WidgetKind::Gauge, dials[i].name, cx, cy, d, d, dials[i].value, dials[i].color, k.track);
    g.start_deg = kDialStartDeg;
    g.sweep_deg = kDialSweepDeg;
    out->push_back(g);
    out->push_back(inside_ring(std::string(dials[i].name) + ".value", cx, cy, d, dials[i].shown, c.fonts.medium, k.text,
                               k.background));
    // The label spans the whole cell, hence the step back by kMargin: a longer text such as the
    // RAM figure needs more room than the dial's width.
    out->push_back(text(std::string(dials[i].name) + ".label", cx - kMargin, cy + d, cell, dials[i].label, c.fonts.small,
                        k.muted, k.background, TEXT_ALIGN_CENTER));
  }
  int32_t y = (4 / cols) * row_h + kMargin;

  // One bar and its percentage per core; with too many cores for the percentages to fit, taller
  // bars filled from the bottom and no percentages.
  const int32_t n = std::max<int32_t>(1, int32_t(r.cpu_load.size()));
  const int32_t slot = (W - 2 * kMargin) / n;
  const bool with_text = slot >= Paint_TextWidth("100%", c.fonts.small) + 2;
  // Both forms take the same height: with a small font 12 high, 8 + 1 + 12 = 21 pixels. That lets
  // y move on by one sum below.
  const int32_t bar_h = with_text ? kBarHeight : kBarHeight + 1 + small;
  for (int32_t i = 0; i < int32_t(r.cpu_load.size()); ++i) {
    const std::string name = "cpu." + std::to_string(i);
    // One pixel is left free on each side, so neighbouring bars stand two apart.
    out->push_back(shape(WidgetKind::Bar, name, kMargin + i * slot + 1, y, slot - 2, bar_h, r.cpu_load[size_t(i)],
                         k.accent, k.track));
    if (!with_text) continue;
    out->push_back(text(name + ".value", kMargin + i * slot, y + kBarHeight + 1, slot, percent_text(r.cpu_load[size_t(i)]),
                        c.fonts.small, k.text, k.background, TEXT_ALIGN_CENTER));
  }
  if (r.cpu_load.empty()) {
    out->push_back(text("cpu.none", kMargin, y, W - 2 * kMargin, kMissing, c.fonts.small, k.text, k.background, TEXT_ALIGN_CENTER));
  }
  y += kBarHeight + 1 + small + kMargin;

  const int32_t uptime_y = H - small - kMargin / 2;
  Widget graph = shape(WidgetKind::Graph, "cpu.history", kMargin, y, W - 2 * kMargin, uptime_y - y - kMargin, std::nullopt,
                       k.accent, k.track);
  graph.history.assign(h.cpu.begin(), h.cpu.end());
  out->push_back(graph);
  out->push_back(text("uptime", kMargin, uptime_y, W - 2 * kMargin, "Up " + uptime_text(r.uptime_s), c.fonts.small,
                      k.muted, k.background, TEXT_ALIGN_CENTER));
}

}  // namespace dashboard
