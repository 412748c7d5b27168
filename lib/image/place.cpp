// Fit, scale, blend and convert: a decoded picture onto the canvas.
#include "place.h"

#include <algorithm>
#include <cmath>

#include "GUI_Paint.h"
#include "dither.h"
#include "lcd_colour.h"
#include "resample.h"

namespace lcd_image {
namespace {

struct Span {
  int64_t from, to;  // [from, to)
};

Span intersect(Span a, Span b) { return {std::max(a.from, b.from), std::min(a.to, b.to)}; }

// Writes n colours (two bytes each, low first) from logical (x, y) along the row, all on the canvas.
// Paint_DrawImage copies a row in one pass but cuts it at the buffer's width, which a turned canvas
// may exceed: such rows go pixel by pixel.
// True when none of the `n` RGBA pixels from `px` on has any transparency.
bool opaque_row(const uint8_t *px, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (px[4 * i + 3] != 255) return false;
  }
  return true;
}

void put_run(uint16_t x, uint16_t y, const std::vector<unsigned char> &bytes, uint32_t n) {
  if (n == 0) return;
  if (x + n <= Paint.WidthMemory && y < Paint.HeightMemory) {
    Paint_DrawImage(bytes.data(), x, y, static_cast<uint16_t>(n), 1);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    Paint_SetPixel(static_cast<uint16_t>(x + i), y, static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
  }
}

}  // namespace

Fitted fit(uint32_t picture_width, uint32_t picture_height, const IMAGE_PLACE *place) {
  const IMAGE_PLACE p = place ? *place : IMAGE_PLACE{0, 0, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_NONE};
  Fitted f;
  f.box_w = p.Width ? p.Width : std::max<int64_t>(0, int64_t{Paint.Width} - p.X);
  f.box_h = p.Height ? p.Height : std::max<int64_t>(0, int64_t{Paint.Height} - p.Y);
  f.width = picture_width;
  f.height = picture_height;
  f.left = p.X;
  f.top = p.Y;
  if (f.box_w == 0 || f.box_h == 0 || picture_width == 0 || picture_height == 0) return f;
  if (p.Fit == IMAGE_FIT_INSIDE || p.Fit == IMAGE_FIT_FILL) {
    const double sx = double(f.box_w) / picture_width, sy = double(f.box_h) / picture_height;
    const double s = p.Fit == IMAGE_FIT_INSIDE ? std::min(sx, sy) : std::max(sx, sy);
    f.width = std::max<int64_t>(1, std::llround(picture_width * s));
    f.height = std::max<int64_t>(1, std::llround(picture_height * s));
    // Rounding must not leave a gap (fill) nor overflow the box (inside).
    if (p.Fit == IMAGE_FIT_INSIDE) {
      f.width = std::min(f.width, f.box_w);
      f.height = std::min(f.height, f.box_h);
    } else {
      f.width = std::max(f.width, f.box_w);
      f.height = std::max(f.height, f.box_h);
    }
    f.left = p.X + (f.box_w - f.width) / 2;
    f.top = p.Y + (f.box_h - f.height) / 2;
  }
  return f;
}

void draw_picture(const Picture &picture, const IMAGE_PLACE *place) {
  const IMAGE_PLACE p = place ? *place : IMAGE_PLACE{0, 0, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_NONE};
  const Fitted f = fit(picture.width, picture.height, &p);
  if (f.box_w == 0 || f.box_h == 0 || picture.width == 0 || picture.height == 0) return;
  const int64_t width = f.width, height = f.height, left = f.left, top = f.top, box_w = f.box_w, box_h = f.box_h;
  // What is seen: the picture, cut at the box and the canvas.
  const Span cols = intersect(intersect({left, left + width}, {p.X, p.X + box_w}), {0, Paint.Width});
  const Span rows = intersect(intersect({top, top + height}, {p.Y, p.Y + box_h}), {0, Paint.Height});
  if (cols.from >= cols.to || rows.from >= rows.to) return;

  const auto ox0 = static_cast<uint32_t>(cols.from - left), ox1 = static_cast<uint32_t>(cols.to - left);
  const auto oy0 = static_cast<uint32_t>(rows.from - top), oy1 = static_cast<uint32_t>(rows.to - top);
  const bool scaled = width != picture.width || height != picture.height;
  Picture part;
  if (scaled) {
    part = resample(picture, static_cast<uint32_t>(width), static_cast<uint32_t>(height), ox0, ox1, oy0, oy1);
  }
  // Pixel (i, j) of the seen part.
  const auto pixel = [&](uint32_t i, uint32_t j) -> const uint8_t * {
    if (scaled) return part.rgba.data() + (size_t{j} * part.width + i) * 4;
    return picture.rgba.data() + (size_t{oy0 + j} * picture.width + ox0 + i) * 4;
  };

  const auto columns = static_cast<uint32_t>(cols.to - cols.from);
  Quantizer quantizer(p.Dither, columns);
  // The run of drawn pixels being collected in this row, from column `start`.
  std::vector<unsigned char> run;
  run.reserve(size_t{columns} * 2);
  for (uint32_t j = 0; j < static_cast<uint32_t>(rows.to - rows.from); ++j) {
    const auto y = static_cast<uint16_t>(rows.from + j);
    uint32_t start = 0;
    run.clear();
    if (p.Dither == IMAGE_DITHER_NONE && opaque_row(pixel(0, j), columns)) {
      // Nothing to blend or dither: the row's colours straight into one run.
      run.resize(size_t{columns} * 2);
      const uint8_t *px = pixel(0, j);
      for (uint32_t i = 0; i < columns; ++i, px += 4) {
        const uint16_t color = lcd_rgb565(px[0], px[1], px[2]);
        run[2 * i] = static_cast<unsigned char>(color & 0xFF);
        run[2 * i + 1] = static_cast<unsigned char>(color >> 8);
      }
      put_run(static_cast<uint16_t>(cols.from), y, run, columns);
      quantizer.next_row();
      continue;
    }
    for (uint32_t i = 0; i < columns; ++i) {
      const auto x = static_cast<uint16_t>(cols.from + i);
      const uint8_t *px = pixel(i, j);
      if (px[3] == 0) {
        quantizer.skip(i);
        // A transparent pixel ends the run: the canvas shows through it.
        put_run(static_cast<uint16_t>(cols.from + start), y, run, static_cast<uint32_t>(run.size() / 2));
        run.clear();
        start = i + 1;
        continue;
      }
      uint8_t r = px[0], g = px[1], b = px[2];
      if (px[3] != 255) {
        uint8_t under[3];
        lcd_rgb888(Paint_GetPixel(x, y), under);
        r = lcd_over(r, under[0], px[3]);
        g = lcd_over(g, under[1], px[3]);
        b = lcd_over(b, under[2], px[3]);
      }
      const uint16_t color = quantizer.put(i, x, y, r, g, b);
      run.push_back(static_cast<unsigned char>(color & 0xFF));
      run.push_back(static_cast<unsigned char>(color >> 8));
    }
    put_run(static_cast<uint16_t>(cols.from + start), y, run, static_cast<uint32_t>(run.size() / 2));
    quantizer.next_row();
  }
}

}  // namespace lcd_image
