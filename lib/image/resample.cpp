// Separable tent filter: horizontal pass per source row (kept in a small ring), then vertical.
#include "resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lcd_image {
namespace {

// For each output index in [from, to), the source indices first..first+count-1 and their weights
// (summing to 1).
struct Taps {
  // Entry n stands for output index from + n; its weights are the count[n] values starting at
  // weights[offset[n]].
  std::vector<uint32_t> first, count;
  std::vector<size_t> offset;
  std::vector<float> weights;
  uint32_t widest = 0;
};

// For source 4, target 2 and index 0, the scale is 0.5, the radius 2 and the centre 1.0. Source
// pixels 0 to 3 get raw weights 0.75, 0.75, 0.25 and 0, which are then divided by their total,
// 1.75.
Taps make_taps(uint32_t source, uint32_t target, uint32_t from, uint32_t to) {
  Taps t;
  const double scale = double(target) / source;
  const double radius = std::max(1.0, 1.0 / scale);
  for (uint32_t o = from; o < to; ++o) {
    const double centre = (o + 0.5) / scale;
    const auto lo = static_cast<int64_t>(std::max(0.0, std::floor(centre - radius)));
    const auto hi = static_cast<int64_t>(std::min(double(source) - 1, std::ceil(centre + radius)));
    t.first.push_back(static_cast<uint32_t>(lo));
    t.offset.push_back(t.weights.size());
    double total = 0;
    for (int64_t i = lo; i <= hi; ++i) total += std::max(0.0, 1 - std::abs(i + 0.5 - centre) / radius);
    for (int64_t i = lo; i <= hi; ++i) {
      const double w = std::max(0.0, 1 - std::abs(i + 0.5 - centre) / radius);
      // Dividing by the total makes up for the part of the tent cut off at the picture's edge,
      // which would otherwise lower colour and alpha there.
      t.weights.push_back(static_cast<float>(total > 0 ? w / total : 1.0 / double(hi - lo + 1)));
    }
    t.count.push_back(static_cast<uint32_t>(hi - lo + 1));
    t.widest = std::max(t.widest, t.count.back());
  }
  return t;
}

}  // namespace

Picture resample(const Picture &source, uint32_t width, uint32_t height, uint32_t x0, uint32_t x1, uint32_t y0,
                 uint32_t y1) {
  Picture out;
  // Needs x0 <= x1 <= width, and the same for rows: the subtraction is unsigned and would wrap.
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.rgba.assign(size_t{out.width} * out.height * 4, 0);
  if (out.width == 0 || out.height == 0) return out;
  const Taps across = make_taps(source.width, width, x0, x1);
  const Taps down = make_taps(source.height, height, y0, y1);
  // Horizontally filtered source rows, premultiplied; row j in slot j % ring.
  const uint32_t ring = down.widest;
  std::vector<float> rows(size_t{ring} * out.width * 4);
  // -1 matches no source row, so each slot is filled on first use.
  std::vector<int64_t> held(ring, -1);
  // An output row needs at most ring consecutive source rows, so they never share a slot: with
  // ring 4, rows 2 to 5 use slots 2, 3, 0 and 1. Neighbouring output rows overlap, and the rows
  // still held are not filtered again.
  const auto filtered = [&](uint32_t j) -> const float * {
    float *row = rows.data() + size_t{j % ring} * out.width * 4;
    if (held[j % ring] == j) return row;
    held[j % ring] = j;
    const uint8_t *in = source.rgba.data() + size_t{j} * source.width * 4;
    for (uint32_t o = 0; o < out.width; ++o) {
      float sum[4] = {0, 0, 0, 0};
      const float *w = across.weights.data() + across.offset[o];
      const uint8_t *p = in + size_t{across.first[o]} * 4;
      for (uint32_t k = 0; k < across.count[o]; ++k, p += 4) {
        const float a = w[k] * p[3];
        sum[0] += a * p[0];
        sum[1] += a * p[1];
        sum[2] += a * p[2];
        sum[3] += a;
      }
      std::copy_n(sum, 4, row + size_t{o} * 4);
    }
    return row;
  };
  std::vector<float> sum(size_t{out.width} * 4);
  for (uint32_t r = 0; r < out.height; ++r) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const float *w = down.weights.data() + down.offset[r];
    for (uint32_t k = 0; k < down.count[r]; ++k) {
      const float *row = filtered(down.first[r] + k);
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += w[k] * row[i];
    }
    uint8_t *px = out.rgba.data() + size_t{r} * out.width * 4;
    for (uint32_t o = 0; o < out.width; ++o, px += 4) {
      const float *s = sum.data() + size_t{o} * 4;
      // With no alpha there is no colour to recover, and the division below would be by zero; the
      // pixel stays all zero.
      if (s[3] <= 0) continue;
      // Dividing by the summed alpha undoes the weighting. An opaque red of 200 and a fully
      // transparent pixel, half each, sum to 25500 and 127.5: red stays 200 and alpha becomes 128.
      for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::clamp(std::lround(s[c] / s[3]), 0l, 255l));
      px[3] = static_cast<uint8_t>(std::clamp(std::lround(s[3]), 0l, 255l));
    }
  }
  return out;
}

}  // namespace lcd_image
