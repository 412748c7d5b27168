// The clock page: a ring of the seconds around the time, and the date.
#include "page_table.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "widgets.h"

namespace dashboard {
namespace {

std::string strftime_text(const std::string& fmt, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, fmt.c_str(), &tm);
  return n ? std::string(buf, n) : std::string(kMissing);
}

}  // namespace

// Portrait: the ring above the date. Landscape: the ring as tall as the panel, the date beside it.
void clock_page(const PageInput& in, std::vector<Widget>* out) {
  const Config& c = in.config;
  const std::time_t now = in.now;
  const int32_t W = in.width, H = in.height;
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

}  // namespace dashboard
