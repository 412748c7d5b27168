// A page's layout through the page table, the value texts, and the widgets' drawing.
#include "pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "jd9853.h"
#include "page_table.h"
#include "widgets.h"

namespace dashboard {
namespace {

// Takes a page from readings to pixels in two steps: layout() has the page's own function fill a
// widget list, and draw() clears the canvas and paints that list in order, so a later widget
// covers an earlier one, as the time does inside its ring. The text helpers serve the layouts and
// turn an empty optional into kMissing. Drawing goes to the current canvas, which has to be
// selected beforehand.
constexpr double kGraphLineWidth = 1.5;

// Along the bar's longer side: left to right when wide, bottom to top when tall.
void draw_bar(const Widget& w) {
  // Half the shorter side as the radius makes the ends of the bar half circles.
  const double r = std::min(w.w, w.h) / 2.0;
  Paint_FillSmoothRoundRect(w.x, w.y, w.x + w.w - 1, w.y + w.h - 1, r, w.track);
  if (!w.value || *w.value <= 0) return;
  if (w.w >= w.h) {
    // Never shorter than the bar is thick, so the round ends keep their shape: 5% of a 40 by 8 bar
    // would be 2 pixels and becomes 8. There is no upper cap, so the value must not exceed 1.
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
  // Inset from the frame: 0 lies 3 pixels above the box's lower end, and 1 lies at w.y + 3.
  const double bottom = w.y + w.h - 3, span = w.h - 6;
  const double right = w.x + w.w - 3;
  for (size_t i = 1; i < w.history.size(); ++i) {
    // Sixty samples make 59 steps, so a box 122 wide has steps of 2 pixels. Ten samples then fill
    // only the last 18 pixels, and the line grows leftwards as the history does.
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
  // The unit changes at 1000 although it divides by 1024, which keeps the figures short: 1000
  // bytes become 0.98 and show as 1.0k. Past T there is no further unit, so the number just grows.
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
  // Fractions are cut off, and the value must not be negative. 93784 seconds are 1 day, 2 hours
  // and 3 minutes, shown as "1 02:03".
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
  // PageInput holds references and lives only for this call, so a layout must copy what its
  // widgets keep. The page must not be null.
  page->layout({config, reading, history, now, width, height}, &out);
  return out;
}

void draw_gauge(const Widget& w) {
  // Half the ring's width comes off the radius so that the stroke stays within the box: 80 wide
  // with a ring of 8 gives 36.
  const double r = w.w / 2.0 - kRingWidth / 2.0;
  const double cx = w.x + (w.w - 1) / 2.0, cy = w.y + (w.h - 1) / 2.0;
  if (w.sweep_deg >= 360) {
    Paint_DrawSmoothCircle(cx, cy, r, kRingWidth, w.track);
  } else {
    Paint_DrawSmoothArc(cx, cy, r, kRingWidth, w.start_deg, w.start_deg + w.sweep_deg, w.track, SMOOTH_CAP_ROUND);
  }
  if (w.value && *w.value > 0) {
    // The value scales the sweep, not the end angle: 45 seconds are 0.75 of 360, so the arc runs
    // from -90 to 180. Values above 1 stop at the full sweep.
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
