// image-gallery OUTPUT_DIR: writes smooth.png (each smooth shape beside the plain shape it
// matches), dither.png (a made-up photograph without dither, ordered and diffused, with a part of
// each enlarged 4 times) and transform.png (an icon turned and scaled, nearest and bilinear, its
// outside made transparent), all enlarged 2 times except dither.png.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "GUI_Image.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "GUI_Transform.h"
#include "canvas_png.h"
#include "encoders.h"
#include "gallery_folder.h"
#include "message_text.h"
#include "image.h"
#include "photo.h"

namespace {

constexpr uint16_t kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
constexpr uint16_t kYellow = 0xFFE0, kCyan = 0x07FF, kMagenta = 0xF81F, kGrey = 0x8410, kNavy = 0x0010;

struct Canvas {
  std::vector<uint16_t> cells;
  Canvas(uint16_t w, uint16_t h, uint16_t background) : cells(size_t{w} * h) {
    Paint_NewImage(cells.data(), w, h, 0, 0, 16);
    Paint_ClearWindows(0, 0, w, h, background);
  }
};

constexpr const char *kHelp =
    "Draws into OUTPUT_DIR (made if missing): smooth.png (the smooth shapes beside the plain ones),\n"
    "dither.png (a photograph without dither, ordered and diffused, parts enlarged) and transform.png\n"
    "(an icon turned and scaled).\n"
    "Exit status: 0 written, 1 not written, 2 usage error or unwritable folder.\n";

bool write(const std::filesystem::path &path, int scale) {
  std::string error;
  if (!canvas_png::write_canvas_png(path.string(), scale, &error)) {
    std::fprintf(stderr, "image-gallery: %s\n", host_io::one_line(error).c_str());
    return false;
  }
  return true;
}

// Left half: the plain shapes; right half: the smooth ones of the same size, in the same places.
bool smooth(const std::filesystem::path &dir) {
  constexpr uint16_t kHalf = 172, kHeight = 320;
  Canvas canvas(2 * kHalf, kHeight, kBlack);
  for (int side = 0; side < 2; ++side) {
    const auto o = static_cast<uint16_t>(side * kHalf);
    const double ox = o;
    for (int i = 0; i < 5; ++i) {
      const auto y1 = static_cast<uint16_t>(20 + 14 * i);
      const int size = 1 + i / 2;  // the plain line's point size; the smooth line is as wide as its block
      if (side == 0) {
        Paint_DrawLine(o + 10, 12, o + 160, y1, kCyan, static_cast<DOT_PIXEL>(size), LINE_STYLE_SOLID);
      } else {
        Paint_DrawSmoothLine(ox + 10, 12, ox + 160, y1, 2.0 * size - 1, kCyan, SMOOTH_CAP_ROUND);
      }
    }
    if (side == 0) {
      Paint_DrawCircle(o + 45, 125, 30, kMagenta, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
      Paint_DrawCircle(o + 120, 125, 30, kYellow, DOT_PIXEL_1X1, DRAW_FILL_FULL);
      Paint_DrawRectangle(o + 12, 170, o + 160, 215, kGreen, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
      Paint_DrawRectangle(o + 30, 180, o + 70, 205, kRed, DOT_PIXEL_1X1, DRAW_FILL_FULL);
    } else {
      Paint_DrawSmoothCircle(ox + 45, 125, 30, 3, kMagenta);
      Paint_FillSmoothCircle(ox + 120, 125, 30.5, kYellow);
      Paint_DrawSmoothRoundRect(ox + 12, 170, ox + 160, 215, 10, 3, kGreen);
      Paint_FillSmoothRoundRect(ox + 30, 180, ox + 70, 205, 6, kRed);
      // Alpha: a translucent band across the rectangles.
      Paint_FillRectAlpha(o + 50, 185, o + 150, 200, kWhite, 96);
    }
    // A gauge: the plain side as a thick polyline of short lines, the smooth side as arcs.
    if (side == 0) {
      for (int a = 150; a < 390; a += 10) {
        const double r0 = a * std::numbers::pi / 180, r1 = (a + 10) * std::numbers::pi / 180;
        Paint_DrawLine(static_cast<uint16_t>(o + 86 + 55 * std::cos(r0)), static_cast<uint16_t>(275 + 55 * std::sin(r0)),
                       static_cast<uint16_t>(o + 86 + 55 * std::cos(r1)), static_cast<uint16_t>(275 + 55 * std::sin(r1)),
                       a < 300 ? kBlue : kRed, DOT_PIXEL_4X4, LINE_STYLE_SOLID);
      }
    } else {
      Paint_DrawSmoothArc(ox + 86, 275, 55, 8, 150, 300, kBlue, SMOOTH_CAP_ROUND);
      Paint_DrawSmoothArc(ox + 86, 275, 55, 8, 300, 390, kRed, SMOOTH_CAP_FLAT);
      Paint_DrawSmoothLine(ox + 86, 275, ox + 86 + 40 * std::cos(250 * std::numbers::pi / 180), 275 + 40 * std::sin(250 * std::numbers::pi / 180),
                           3, kWhite, SMOOTH_CAP_ROUND);
      Paint_FillSmoothCircle(ox + 86, 275, 5, kGrey);
    }
  }
  return write(dir / "smooth.png", 2);
}

// The photograph three times across (no dither, ordered, diffusion); below, a 43 x 60 part of the
// sky and sun of each, enlarged 4 times.
bool dither(const std::filesystem::path &dir) {
  constexpr uint16_t kW = 172, kH = 320, kGap = 4, kPartX = 96, kPartY = 100, kPartW = 43, kPartH = 60;
  const std::vector<uint8_t> rgb = encoders::photo_rgb(kW, kH);
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  const encoders::Bytes png = encoders::png_rgba(kW, kH, rgba);
  Canvas canvas(3 * kW + 2 * kGap, kH + kGap + 4 * kPartH, kBlack);
  const IMAGE_DITHER dithers[3] = {IMAGE_DITHER_NONE, IMAGE_DITHER_ORDERED, IMAGE_DITHER_DIFFUSION};
  std::vector<unsigned char> part(2 * size_t{kPartW} * kPartH);
  for (int i = 0; i < 3; ++i) {
    const int32_t x = i * (kW + kGap);
    const IMAGE_PLACE place = {x, 0, kW, kH, IMAGE_FIT_NONE, dithers[i]};
    if (GUI_ReadImageData(png.data(), png.size(), &place) != 0) return false;
    Paint_ReadRegion(static_cast<uint16_t>(x + kPartX), kPartY, kPartW, kPartH, part.data());
    Paint_DrawImageScaled(part.data(), kPartW, kPartH, x, kH + kGap, 4 * kPartW, 4 * kPartH, TRANSFORM_NEAREST,
                          TRANSFORM_OPAQUE);
  }
  return write(dir / "dither.png", 1);
}

// The "up" icon (150 x 150) with what lies outside its round button made transparent, at 0.4
// times, turned by 0, 30, 45 and 90 degrees about its centre, nearest (top row) and bilinear
// (bottom row), over a grid; below, scaled down without turning.
bool transform(const std::filesystem::path &dir) {
  constexpr uint16_t kCell = 80, kSide = 150, kKey = kMagenta;
  std::vector<unsigned char> icon(gImage_up, gImage_up + 2 * kSide * kSide);
  for (uint16_t y = 0; y < kSide; ++y) {
    for (uint16_t x = 0; x < kSide; ++x) {
      if (std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) <= kSide / 2.0 - 1) continue;
      icon[2 * (size_t{y} * kSide + x)] = kKey & 0xFF;
      icon[2 * (size_t{y} * kSide + x) + 1] = kKey >> 8;
    }
  }
  Canvas canvas(4 * kCell, 2 * kCell + 60, kNavy);
  for (uint16_t x = 0; x < 4 * kCell; x += 10) Paint_DrawLine(x, 0, x, 2 * kCell + 59, kGrey, DOT_PIXEL_1X1, LINE_STYLE_SOLID);
  const double angles[4] = {0, 30, 45, 90};
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 4; ++i) {
      Paint_DrawImageRotated(icon.data(), kSide, kSide, 75, 75, i * kCell + kCell / 2.0, row * kCell + kCell / 2.0,
                             angles[i], 0.4, row == 0 ? TRANSFORM_NEAREST : TRANSFORM_BILINEAR, kKey);
    }
  }
  // Scaled without turning: 1/4, 1/3 and 1/2 of its size, bilinear.
  Paint_DrawImageScaled(icon.data(), kSide, kSide, 10, 2 * kCell + 11, 38, 38, TRANSFORM_BILINEAR, kKey);
  Paint_DrawImageScaled(icon.data(), kSide, kSide, 60, 2 * kCell + 5, 50, 50, TRANSFORM_BILINEAR, kKey);
  Paint_DrawImageScaled(icon.data(), kSide, kSide, 130, 2 * kCell - 15, 75, 75, TRANSFORM_BILINEAR, kKey);
  return write(dir / "transform.png", 2);
}

}  // namespace

int main(int argc, char **argv) {
  std::filesystem::path dir;
  const int status = canvas_png::gallery_folder(argc, argv, "image-gallery", kHelp, &dir);
  if (status >= 0) return status;
  if (!smooth(dir) || !dither(dir) || !transform(dir)) return 1;
  canvas_png::say_written("image-gallery", dir, "smooth.png, dither.png and transform.png");
  return 0;
}
