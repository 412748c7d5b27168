// The network page: each interface's addresses and rates, as many as fit.
#include "page_table.h"

#include <algorithm>

#include "GUI_DrawText.h"
#include "widgets.h"

namespace dashboard {
void network_page(const PageInput& in, std::vector<Widget>* out) {
  const Config& c = in.config;
  const Reading& r = in.reading;
  const int32_t W = in.width, H = in.height;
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

}  // namespace dashboard
