// The three pages' layouts, for any canvas size (portrait or landscape), and the widgets' drawing.
#include "pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "jd9853.h"

namespace dashboard {
namespace {

constexpr int32_t kMargin = 4;
constexpr double kRingWidth = 8.0;
constexpr double kDialStartDeg = 135.0;  // gauges open at the bottom, like a dial
constexpr double kDialSweepDeg = 270.0;
constexpr double kTemperatureFullC = 100.0;
constexpr int32_t kBarHeight = 8;
constexpr double kGraphLineWidth = 1.5;

std::string format(const char* fmt, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

Widget text(std::string name, int32_t x, int32_t y, int32_t w, std::string s, const uFONT* font, uint16_t fg,
            uint16_t bg, TEXT_ALIGN align, int lines = 1) {
  Widget t;
  t.kind = WidgetKind::Text;
  t.name = std::move(name);
  t.x = x;
  t.y = y;
  t.w = w;
  t.h = font->line_height * lines;
  t.text = std::move(s);
  t.font = font;
  t.fg = fg;
  t.bg = bg;
  t.align = align;
  return t;
}

Widget shape(WidgetKind kind, std::string name, int32_t x, int32_t y, int32_t w, int32_t h, std::optional<double> v,
             uint16_t fg, uint16_t track) {
  Widget g;
  g.kind = kind;
  g.name = std::move(name);
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.value = v;
  g.fg = fg;
  g.track = track;
  return g;
}

// A text box of height h centred in a ring of diameter d, as wide as the ring's hole allows, so that
// its opaque background never covers the ring.
Widget inside_ring(std::string name, int32_t x, int32_t y, int32_t d, std::string s, const uFONT* font, uint16_t fg,
                   uint16_t bg) {
  const double inner = d / 2.0 - kRingWidth, half_h = font->line_height / 2.0;
  const auto w = int32_t(2 * std::floor(std::sqrt(std::max(0.0, inner * inner - half_h * half_h))));
  return text(std::move(name), x + (d - w) / 2, y + (d - font->line_height) / 2, w, std::move(s), font, fg, bg,
              TEXT_ALIGN_CENTER);
}

std::string strftime_text(const std::string& fmt, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, fmt.c_str(), &tm);
  return n ? std::string(buf, n) : std::string(kMissing);
}

// Portrait: the ring above the date. Landscape: the ring as tall as the panel, the date beside it.
void clock_page(const Config& c, std::time_t now, int32_t W, int32_t H, std::vector<Widget>* out) {
  const Colors& k = c.colors;
  const bool landscape = W > H;
  const int32_t d = landscape ? H - 4 * kMargin : std::min(W, H * 3 / 5) - 2 * kMargin;
  const int32_t x = landscape ? 2 * kMargin : (W - d) / 2, y = 2 * kMargin;
  std::tm tm{};
  localtime_r(&now, &tm);
  Widget ring = shape(WidgetKind::Gauge, "seconds", x, y, d, d, tm.tm_sec / 60.0, k.accent, k.track);
  ring.start_deg = -90;
  ring.sweep_deg = 360;
  out->push_back(ring);
  out->push_back(inside_ring("time", x, y, d, strftime_text(c.time_format, now), c.fonts.large, k.text, k.background));
  const std::string date = strftime_text(c.date_format, now);
  if (landscape) {
    const int32_t left = x + d + 2 * kMargin;
    out->push_back(text("date", left, (H - 2 * c.fonts.medium->line_height) / 2, W - left - kMargin, date, c.fonts.medium,
                        k.text, k.background, TEXT_ALIGN_CENTER, 2));
  } else {
    out->push_back(text("date", kMargin, y + d + 3 * kMargin, W - 2 * kMargin, date, c.fonts.medium, k.text, k.background,
                        TEXT_ALIGN_CENTER, 2));
  }
}

void system_page(const Config& c, const Reading& r, const History& h, int32_t W, int32_t H, std::vector<Widget>* out) {
  const Colors& k = c.colors;
  const int32_t cols = W > H ? 4 : 2;
  const int32_t cell = W / cols;
  const int32_t d = cell - 2 * kMargin;
  const int32_t small = c.fonts.small->line_height;
  const int32_t row_h = d + small + kMargin;

  const std::optional<double> temp_fraction =
      r.temperature_c ? std::optional<double>(std::clamp(*r.temperature_c / kTemperatureFullC, 0.0, 1.0)) : std::nullopt;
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
    out->push_back(text(std::string(dials[i].name) + ".label", cx - kMargin, cy + d, cell, dials[i].label, c.fonts.small,
                        k.muted, k.background, TEXT_ALIGN_CENTER));
  }
  int32_t y = (4 / cols) * row_h + kMargin;

  // One bar and its percentage per core; with too many cores for the percentages to fit, taller
  // bars filled from the bottom and no percentages.
  const int32_t n = std::max<int32_t>(1, int32_t(r.cpu_load.size()));
  const int32_t slot = (W - 2 * kMargin) / n;
  const bool with_text = slot >= Paint_TextWidth("100%", c.fonts.small) + 2;
  const int32_t bar_h = with_text ? kBarHeight : kBarHeight + 1 + small;
  for (int32_t i = 0; i < int32_t(r.cpu_load.size()); ++i) {
    const std::string name = "cpu." + std::to_string(i);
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

void network_page(const Config& c, const Reading& r, int32_t W, int32_t H, std::vector<Widget>* out) {
  const Colors& k = c.colors;
  const int32_t small = c.fonts.small->line_height, medium = c.fonts.medium->line_height;
  int32_t y = kMargin;
  out->push_back(text("title", kMargin, y, W - 2 * kMargin, "Network", c.fonts.medium, k.muted, k.background, TEXT_ALIGN_LEFT));
  y += medium + kMargin;
  if (r.interfaces.empty()) {
    out->push_back(text("none", kMargin, y, W - 2 * kMargin, kMissing, c.fonts.medium, k.text, k.background, TEXT_ALIGN_LEFT));
    return;
  }
  const int32_t w = W - 2 * kMargin;
  for (const Interface& i : r.interfaces) {
    // An IPv6 address may be wider than the panel: two lines for it then.
    const int32_t v6_lines = i.ipv6.empty() ? 0 : Paint_TextWidth(i.ipv6.front().c_str(), c.fonts.small) > w ? 2 : 1;
    const int32_t lines = 1 + int32_t(std::max<size_t>(1, i.ipv4.size())) + v6_lines + 1;
    if (y + medium + (lines - 1) * small > H) break;  // no room for another whole block
    out->push_back(text(i.name, kMargin, y, w, i.name, c.fonts.medium, k.accent, k.background, TEXT_ALIGN_LEFT));
    y += medium;
    if (i.ipv4.empty()) {
      out->push_back(text(i.name + ".ipv4", kMargin, y, w, kMissing, c.fonts.small, k.text, k.background, TEXT_ALIGN_LEFT));
      y += small;
    }
    for (size_t a = 0; a < i.ipv4.size(); ++a) {
      // Appended piece by piece: GCC 12 at -O3 misreads "." + std::to_string(a) as an overlapping copy.
      std::string key = i.name + ".ipv4";
      if (a != 0) {
        key += '.';
        key += std::to_string(a);
      }
      out->push_back(text(key, kMargin, y, w, i.ipv4[a], c.fonts.small, k.text, k.background, TEXT_ALIGN_LEFT));
      y += small;
    }
    if (!i.ipv6.empty()) {
      out->push_back(text(i.name + ".ipv6", kMargin, y, w, i.ipv6.front(), c.fonts.small, k.text, k.background,
                          TEXT_ALIGN_LEFT, v6_lines));
      y += v6_lines * small;
    }
    out->push_back(text(i.name + ".rates", kMargin, y, w,
                        "\u2193 " + rate_text(i.rx_rate) + "   \u2191 " + rate_text(i.tx_rate), c.fonts.small, k.muted,
                        k.background, TEXT_ALIGN_LEFT));
    y += small + kMargin;
  }
}

// Along the bar's longer side: left to right when wide, bottom to top when tall.
void draw_bar(const Widget& w) {
  const double r = std::min(w.w, w.h) / 2.0;
  Paint_FillSmoothRoundRect(w.x, w.y, w.x + w.w - 1, w.y + w.h - 1, r, w.track);
  if (!w.value || *w.value <= 0) return;
  if (w.w >= w.h) {
    const int32_t filled = std::max<int32_t>(w.h, int32_t(std::lround(*w.value * w.w)));
    Paint_FillSmoothRoundRect(w.x, w.y, w.x + filled - 1, w.y + w.h - 1, r, w.fg);
  } else {
    const int32_t filled = std::max<int32_t>(w.w, int32_t(std::lround(*w.value * w.h)));
    Paint_FillSmoothRoundRect(w.x, w.y + w.h - filled, w.x + w.w - 1, w.y + w.h - 1, r, w.fg);
  }
}

void draw_graph(const Widget& w) {
  Paint_DrawSmoothRoundRect(w.x, w.y, w.x + w.w - 1, w.y + w.h - 1, 3, 1, w.track);
  if (w.history.size() < 2) return;
  // The newest sample at the right edge, one step per sample of the whole history's length.
  const double step = double(w.w - 4) / double(kHistoryLength - 1);
  const double bottom = w.y + w.h - 3, span = w.h - 6;
  const double right = w.x + w.w - 3;
  for (size_t i = 1; i < w.history.size(); ++i) {
    const double x0 = right - double(w.history.size() - i) * step, x1 = x0 + step;
    Paint_DrawSmoothLine(x0, bottom - w.history[i - 1] * span, x1, bottom - w.history[i] * span, kGraphLineWidth, w.fg,
                         SMOOTH_CAP_ROUND);
  }
}

}  // namespace

std::string percent_text(std::optional<double> fraction) {
  return fraction ? format("%.0f%%", *fraction * 100.0) : kMissing;
}

std::string bytes_text(double bytes) {
  constexpr const char* kUnits[] = {"B", "k", "M", "G", "T"};
  size_t u = 0;
  while (bytes >= 1000.0 && u + 1 < std::size(kUnits)) {
    bytes /= 1024.0;
    ++u;
  }
  return format(bytes < 10 && u > 0 ? "%.1f" : "%.0f", bytes) + kUnits[u];
}

std::string rate_text(std::optional<double> bytes_per_second) {
  return bytes_per_second ? bytes_text(*bytes_per_second) + "/s" : kMissing;
}

std::string uptime_text(std::optional<double> seconds) {
  if (!seconds) return kMissing;
  const auto s = static_cast<uint64_t>(*seconds);
  char buf[48];
  const uint64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60;
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%llud %02llu:%02llu", static_cast<unsigned long long>(days),
                  static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes));
  } else {
    std::snprintf(buf, sizeof buf, "%02llu:%02llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes));
  }
  return buf;
}

std::string temperature_text(std::optional<double> celsius) {
  return celsius ? format("%.0f\u00B0C", *celsius) : kMissing;
}

std::vector<Widget> layout(Page page, const Config& config, const Reading& reading, const History& history,
                           std::time_t now, int32_t width, int32_t height) {
  std::vector<Widget> out;
  switch (page) {
    case Page::Clock: clock_page(config, now, width, height, &out); break;
    case Page::System: system_page(config, reading, history, width, height, &out); break;
    case Page::Network: network_page(config, reading, width, height, &out); break;
  }
  return out;
}

void draw_gauge(const Widget& w) {
  const double r = w.w / 2.0 - kRingWidth / 2.0;
  const double cx = w.x + (w.w - 1) / 2.0, cy = w.y + (w.h - 1) / 2.0;
  if (w.sweep_deg >= 360) {
    Paint_DrawSmoothCircle(cx, cy, r, kRingWidth, w.track);
  } else {
    Paint_DrawSmoothArc(cx, cy, r, kRingWidth, w.start_deg, w.start_deg + w.sweep_deg, w.track, SMOOTH_CAP_ROUND);
  }
  if (w.value && *w.value > 0) {
    Paint_DrawSmoothArc(cx, cy, r, kRingWidth, w.start_deg, w.start_deg + w.sweep_deg * std::min(*w.value, 1.0), w.fg,
                        SMOOTH_CAP_ROUND);
  }
}

void draw(const std::vector<Widget>& widgets, uint16_t background) {
  // The canvas holds each colour with its bytes exchanged; Paint_Clear writes its argument as it is.
  Paint_Clear(swap_uint16(background));
  for (const Widget& w : widgets) {
    switch (w.kind) {
      case WidgetKind::Text:
        Paint_DrawTextBox(w.x, w.y, w.w, w.h, w.text.c_str(), w.font, w.bg, w.fg, w.align);
        break;
      case WidgetKind::Gauge: draw_gauge(w); break;
      case WidgetKind::Bar: draw_bar(w); break;
      case WidgetKind::Graph: draw_graph(w); break;
    }
  }
}

}  // namespace dashboard
